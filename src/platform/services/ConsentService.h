#pragma once
// The privacy-consent service, as the game sees it: it updates what it knows of the player's
// consent, shows its form when consent is required and not yet given, and says whether ads may
// be requested. Answers arrive later, on the main loop.

#include <functional>
#include <optional>
#include <string>

namespace qz {

struct ConsentError {
    int code = 0;
    std::string message;
};

using ConsentDone = std::function<void(std::optional<ConsentError> error)>;

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual void RequestInfoUpdate(const ConsentRequestParameters& parameters, ConsentDone done) = 0;
    // Shows the form when one is required; `done` when the player has answered (or at once,
    // later, when no form is needed).
    virtual void LoadAndShowConsentFormIfRequired(ConsentDone done) = 0;
    virtual bool CanRequestAds() const = 0;
};

} // namespace qz

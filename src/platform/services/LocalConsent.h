#pragma once
// The local stand-in of the consent service. An update is answered later (with a network error
// when offline); it finds consent required when the settings say so and the player has not
// answered the form on this device before. The form is then shown in the game (ConsentForm);
// the answer is kept in the store, so the form comes once per device. Ads may be requested when
// consent is not required or was given.

#include <functional>

#include "platform/services/AnswerQueue.h"
#include "platform/services/ConsentService.h"
#include "platform/services/LocalAdSettings.h"
#include "platform/storage/KeyValueStore.h"

namespace qz {

class LocalConsent : public ConsentService {
public:
    enum class Status { Unknown, NotRequired, Required, Obtained };
    static constexpr const char* kChoiceKey = "consent_choice"; // "accepted" or "refused"
    static constexpr int kNetworkError = 2;

    using Reachable = std::function<bool()>;

    // `engine`, `settings` and `store` must outlive it.
    LocalConsent(Engine& engine, const LocalAdSettings& settings, KeyValueStore& store, Reachable reachable);

    void RequestInfoUpdate(const ConsentRequestParameters& parameters, ConsentDone done) override;
    void LoadAndShowConsentFormIfRequired(ConsentDone done) override;
    bool CanRequestAds() const override;

    Status status() const { return status_; }
    bool FormShowing() const { return formShowing_; }

private:
    Engine& engine_;
    const LocalAdSettings& settings_;
    KeyValueStore& store_;
    Reachable reachable_;
    AnswerQueue answers_;
    Status status_ = Status::Unknown;
    bool formShowing_ = false;
};

} // namespace qz

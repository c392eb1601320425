/*
 * Answers consent requests from the settings and from the player's stored choice.
 * RequestInfoUpdate sets the status, which decides whether the form opens; the form's answer goes
 * to the store, which CanRequestAds reads. Callbacks go through the answer queue.
 */
#include "platform/services/LocalConsent.h"

#include "platform/runtime/Log.h"
#include "platform/services/ConsentForm.h"

namespace qz {

LocalConsent::LocalConsent(Engine& engine, const LocalAdSettings& settings, KeyValueStore& store,
                           Reachable reachable)
    : engine_(engine), settings_(settings), store_(store), reachable_(std::move(reachable)),
      answers_(engine) {}

void LocalConsent::RequestInfoUpdate(const ConsentRequestParameters&, ConsentDone done) {
    // Without a reachability function the device counts as online. An offline request leaves the
    // status as it was.
    bool online = !reachable_ || reachable_();
    answers_.Later(online ? settings_.initSeconds : 0.0, [this, online, done = std::move(done)] {
        if (!online) {
            if (done) done(ConsentError{kNetworkError, "Error making request: no network connection"});
            return;
        }
        bool answered = !store_.GetString(kChoiceKey, "").empty();
        if (answered)
            status_ = Status::Obtained;
        else
            status_ = settings_.consent == ConsentNeed::Required ? Status::Required : Status::NotRequired;
        if (done) done(std::nullopt);
    });
}

void LocalConsent::LoadAndShowConsentFormIfRequired(ConsentDone done) {
    // A status still Unknown also ends here, so an update must have been answered before the form
    // can open.
    if (status_ != Status::Required || formShowing_) {
        answers_.Later(0, [done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    formShowing_ = true;
    ConsentForm::Open(engine_, [this, done = std::move(done)](bool accepted) {
        formShowing_ = false;
        status_ = Status::Obtained;
        if (!store_.SetString(kChoiceKey, accepted ? "accepted" : "refused"))
            Log::Warning("consent: cannot keep the answer; the form comes again next run");
        answers_.Later(0, [done] {
            if (done) done(std::nullopt);
        });
    });
}

bool LocalConsent::CanRequestAds() const {
    if (status_ == Status::NotRequired) return true;
    // A refusal also gives Obtained, so the stored choice decides. A choice accepted in an earlier
    // run counts even before the first update.
    return store_.GetString(kChoiceKey, "") == "accepted";
}

} // namespace qz

/*
 * Plays the part of an ad mediation SDK with test ads whose outcome comes from the settings. Each
 * format has its event handlers and a set of units by ad unit id, and a unit carries its load,
 * show and payment flags. Load decides the outcome at once and delivers it later; full-screen ads
 * then go through ShowFullScreen, while banners and medium rectangles live in a view that
 * UpdateView shows or hides. Public calls are mostly recorded first and then passed to these
 * shared methods.
 */
#include "platform/services/LocalMediation.h"

#include <algorithm>

#include "platform/runtime/Log.h"

namespace qz {
namespace {

constexpr size_t kMaxKeptCalls = 10000;

// Indexed by Format, so the names must stay in the order of its values, as must the revenue table
// in Info; the index is not checked.
const char* formatName(int format) {
    static const char* names[] = {"interstitial", "rewarded ad", "banner", "MREC"};
    return names[format];
}

} // namespace

LocalMediation::LocalMediation(Engine& engine, const LocalAdSettings& settings, Reachable reachable)
    : engine_(engine), settings_(settings), reachable_(std::move(reachable)), answers_(engine) {}

LocalMediation::~LocalMediation() = default;

void LocalMediation::Record(MediationCall::Kind kind, const std::string& argument) {
    // At 10000 calls the oldest 1000 are dropped together, so CountCalls counts the calls still
    // kept, not those of the whole run.
    if (calls_.size() >= kMaxKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxKeptCalls / 10);
    calls_.push_back({kind, argument, engine_.time.unscaledTime});
}

size_t LocalMediation::CountCalls(MediationCall::Kind kind) const {
    return size_t(std::count_if(calls_.begin(), calls_.end(),
                                [kind](const MediationCall& c) { return c.kind == kind; }));
}

void LocalMediation::Later(double seconds, std::function<void()> deliver) {
    answers_.Later(seconds, std::move(deliver));
}

void LocalMediation::SetSdkKey(const std::string& key) {
    Record(MediationCall::Kind::SetSdkKey, key);
    sdkKey_ = key;
}

void LocalMediation::SetUserId(const std::string& userId) {
    Record(MediationCall::Kind::SetUserId, userId);
    userId_ = userId;
}

void LocalMediation::Initialize(std::function<void()> onInitialized) {
    Record(MediationCall::Kind::Initialize, "");
    if (sdkKey_.empty())
        Log::Info("mediation: initialised without an SDK key; the local network serves anyway");
    startUp_.Start(settings_.initSeconds, std::move(onInitialized));
}

// Empty until initialisation has completed, so a caller should ask after that.
std::string LocalMediation::CountryCode() const {
    return startUp_.Done() ? settings_.countryCode : std::string();
}

AdFill LocalMediation::FillOf(Format format) const {
    switch (format) {
    case kInterstitial:
        return settings_.interstitial;
    case kRewarded:
        return settings_.rewarded;
    default:
        return settings_.banner; // banners and medium rectangles
    }
}

MediationAdInfo LocalMediation::Info(Format format, const std::string& adUnitId,
                                     const std::string& placement) const {
    static const double revenue[] = {kInterstitialRevenue, kRewardedRevenue, kBannerRevenue, kMRecRevenue};
    return {adUnitId, kNetworkName, placement, revenue[format]};
}

// Answers with `loaded` or `loadFailed` for a load it starts. A failed load leaves `ready` alone,
// so an ad loaded before stays usable.
void LocalMediation::Load(Format format, const std::string& adUnitId) {
    FormatState& f = formats_[format];
    MediationError error;
    bool online = !reachable_ || reachable_();
    AdFill fill = FillOf(format);
    // The first matching case wins: an empty id before initialisation reports the invalid id.
    // DisplayFail is a load error just for banners and medium rectangles; a full-screen ad loads
    // normally and fails when shown.
    if (adUnitId.empty())
        error = {kInvalidAdUnit, "Invalid ad unit identifier"};
    else if (!startUp_.Done())
        error = {kNotInitialized, "The SDK is not initialized"};
    else if (!online)
        error = {kNoConnection, "No network connection"};
    else if (fill == AdFill::NoFill)
        error = {kNoFill, "No Fill"};
    else if (fill == AdFill::DisplayFail && (format == kBanner || format == kMRec))
        error = {kDisplayFailed, "The ad could not be rendered"};
    Unit& unit = f.units[adUnitId];
    // A second load of the same unit gets no answer of its own; the one in flight serves both.
    if (unit.loading) {
        Log::Info("mediation: a {} load for \"{}\" is already in flight", formatName(format), adUnitId);
        return;
    }
    unit.loading = true;
    // Only a request that would reach the network takes the latency, "No Fill" included. With a
    // latency of 2, an offline load is answered after 0 s and an unfilled one after 2 s.
    double delay = (online && !adUnitId.empty() && startUp_.Done()) ? settings_.latency : 0.0;
    bool failDisplay = fill == AdFill::DisplayFail;
    Later(delay, [this, format, adUnitId, error, failDisplay] {
        // Looked up again by id, since handlers or the unit may have been replaced while the
        // answer was waiting. The error and `failDisplay` are those of the moment of the request.
        FormatState& fs = formats_[format];
        Unit& u = fs.units[adUnitId];
        u.loading = false;
        if (error.code != 0) {
            if (fs.events.loadFailed) fs.events.loadFailed(adUnitId, error);
            return;
        }
        u.ready = true;
        u.failDisplay = failDisplay;
        // A new fill may earn revenue once more when it becomes visible.
        u.paid = false;
        // A banner already asked to show appears now, without another show call.
        UpdateView(format, adUnitId);
        if (fs.events.loaded) fs.events.loaded(adUnitId, Info(format, adUnitId, ""));
    });
}

// Failures are queued as events too, so a caller learns the outcome from its handlers, not from
// the call.
void LocalMediation::ShowFullScreen(Format format, const std::string& adUnitId,
                                    const std::string& placement) {
    FormatState& f = formats_[format];
    Unit& unit = f.units[adUnitId];
    MediationAdInfo info = Info(format, adUnitId, placement);
    auto fail = [this, format, adUnitId, info](MediationError error) {
        Log::Warning("mediation: the {} of \"{}\" failed to display: {}", formatName(format), adUnitId,
                     error.message);
        Later(0, [this, format, adUnitId, error, info] {
            if (formats_[format].events.displayFailed)
                formats_[format].events.displayFailed(adUnitId, error, info);
        });
    };
    if (!unit.ready) return fail({kNotReady, "No ad is ready to show"});
    // Cleared before the remaining checks, so the attempt uses the ad up even if it then fails,
    // and another load is needed.
    unit.ready = false;
    if (screen_) return fail({kDisplayFailed, "Another full-screen ad is on screen"});
    if (unit.failDisplay) return fail({kDisplayFailed, "The ad failed to display"});

    // Takes a pointer to one of the event members, so one lambda serves all five events below. The
    // handler is fetched on delivery, so the one set by then is called.
    auto deliver = [this, format, adUnitId, info](auto member) {
        Later(0, [this, format, adUnitId, info, member] {
            auto& handler = formats_[format].events.*member;
            if (handler) handler(adUnitId, info);
        });
    };
    TestAdScreenEvents events;
    events.clicked = [deliver] { deliver(&MediationAdEvents::clicked); };
    events.rewardEarned = [deliver] { deliver(&MediationAdEvents::receivedReward); };
    events.closed = [this, deliver](bool) {
        // Cleared before `hidden` is queued, so a handler of that event can show the next ad
        // without finding this one on screen.
        screen_ = {};
        deliver(&MediationAdEvents::hidden);
    };
    TestAdKind kind = format == kRewarded ? TestAdKind::Rewarded : TestAdKind::Interstitial;
    screen_ = TestAdScreen::Open(engine_, kind, kNetworkName, std::move(events)).SelfRef<TestAdScreen>();
    // Queued in this order, `displayed` ahead of the revenue event.
    deliver(&MediationAdEvents::displayed);
    deliver(&MediationAdEvents::revenuePaid);
}

// --- Interstitials

void LocalMediation::SetInterstitialEvents(MediationAdEvents events) {
    formats_[kInterstitial].events = std::move(events);
}

void LocalMediation::LoadInterstitial(const std::string& adUnitId) {
    Record(MediationCall::Kind::LoadInterstitial, adUnitId);
    Load(kInterstitial, adUnitId);
}

bool LocalMediation::IsInterstitialReady(const std::string& adUnitId) const {
    // Uses find, so asking about an unknown id adds no unit.
    auto it = formats_[kInterstitial].units.find(adUnitId);
    return it != formats_[kInterstitial].units.end() && it->second.ready;
}

void LocalMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Record(MediationCall::Kind::ShowInterstitial, adUnitId);
    ShowFullScreen(kInterstitial, adUnitId, placement);
}

// --- Rewarded ads

void LocalMediation::SetRewardedEvents(MediationAdEvents events) {
    formats_[kRewarded].events = std::move(events);
}

void LocalMediation::LoadRewardedAd(const std::string& adUnitId) {
    Record(MediationCall::Kind::LoadRewardedAd, adUnitId);
    Load(kRewarded, adUnitId);
}

bool LocalMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = formats_[kRewarded].units.find(adUnitId);
    return it != formats_[kRewarded].units.end() && it->second.ready;
}

void LocalMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Record(MediationCall::Kind::ShowRewardedAd, adUnitId);
    ShowFullScreen(kRewarded, adUnitId, placement);
}

// --- Banners and medium rectangles

void LocalMediation::MakeView(Format format, const std::string& adUnitId, MediationAdPosition position) {
    Unit& unit = formats_[format].units[adUnitId];
    if (unit.view) engine_.Destroy(unit.view->gameObject());
    // Resets the whole unit, so an ad loaded or a show requested before the create call is
    // forgotten: create first, then load and show.
    unit = Unit{};
    unit.position = position;
    TestBannerStyle style;
    // The style has only a top flag, so positions other than TopCenter do not set it.
    style.top = position == MediationAdPosition::TopCenter;
    style.mrec = format == kMRec;
    std::string name = format == kMRec ? "mediationMrec" : "mediationBanner";
    unit.view = TestBannerView::Create(engine_, name, kNetworkName, style, [this, format, adUnitId] {
                    Later(0, [this, format, adUnitId] {
                        if (formats_[format].events.clicked)
                            formats_[format].events.clicked(adUnitId, Info(format, adUnitId, ""));
                    });
                }).SelfRef<TestBannerView>();
}

// Brings the view in line with the unit's flags. Load answers, show calls and hide calls all end
// here, so load and show may come in either order.
void LocalMediation::UpdateView(Format format, const std::string& adUnitId) {
    // Load calls this for every format; full-screen ads have no view.
    if (format != kBanner && format != kMRec) return;
    Unit& unit = formats_[format].units[adUnitId];
    if (!unit.view) return;
    bool visible = unit.ready && unit.shown;
    if (!visible) {
        unit.view->Hide();
        return;
    }
    unit.view->Show();
    // Paid once per fill: hiding and showing the same ad again sends no second revenue event, and
    // an ad that loads while hidden pays when first shown.
    if (!unit.paid) {
        unit.paid = true;
        Later(0, [this, format, adUnitId] {
            if (formats_[format].events.revenuePaid)
                formats_[format].events.revenuePaid(adUnitId, Info(format, adUnitId, ""));
        });
    }
}

TestBannerView* LocalMediation::BannerView(const std::string& adUnitId) const {
    auto it = formats_[kBanner].units.find(adUnitId);
    return it == formats_[kBanner].units.end() ? nullptr : it->second.view.get();
}

void LocalMediation::SetBannerEvents(MediationAdEvents events) {
    formats_[kBanner].events = std::move(events);
}

void LocalMediation::CreateBanner(const std::string& adUnitId, MediationAdPosition position) {
    Record(MediationCall::Kind::CreateBanner, adUnitId);
    MakeView(kBanner, adUnitId, position);
}

void LocalMediation::LoadBanner(const std::string& adUnitId) {
    Record(MediationCall::Kind::LoadBanner, adUnitId);
    Load(kBanner, adUnitId);
}

void LocalMediation::ShowBanner(const std::string& adUnitId) {
    Record(MediationCall::Kind::ShowBanner, adUnitId);
    // Remembered even when nothing is loaded yet; the view then appears when a load succeeds.
    formats_[kBanner].units[adUnitId].shown = true;
    UpdateView(kBanner, adUnitId);
}

void LocalMediation::HideBanner(const std::string& adUnitId) {
    Record(MediationCall::Kind::HideBanner, adUnitId);
    // `ready` and `paid` stay, so the next show brings back the same ad without a new load.
    formats_[kBanner].units[adUnitId].shown = false;
    UpdateView(kBanner, adUnitId);
}

void LocalMediation::SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 rgba) {
    Unit& unit = formats_[kBanner].units[adUnitId];
    // The colour is not kept in the unit, so setting it before CreateBanner has no effect.
    if (unit.view) unit.view->SetBackground(rgba);
}

void LocalMediation::UpdateBannerPosition(const std::string& adUnitId, MediationAdPosition position) {
    Unit& unit = formats_[kBanner].units[adUnitId];
    unit.position = position;
    if (unit.view) unit.view->SetTop(position == MediationAdPosition::TopCenter);
}

void LocalMediation::SetMRecEvents(MediationAdEvents events) {
    formats_[kMRec].events = std::move(events);
}

void LocalMediation::CreateMRec(const std::string& adUnitId, MediationAdPosition position) {
    Record(MediationCall::Kind::CreateMRec, adUnitId);
    // The view comes first: MakeView resets the unit, which would clear the loading flag that Load
    // sets. Unlike CreateBanner, this also starts the load.
    MakeView(kMRec, adUnitId, position);
    Load(kMRec, adUnitId);
}

void LocalMediation::ShowMRec(const std::string& adUnitId) {
    Record(MediationCall::Kind::ShowMRec, adUnitId);
    formats_[kMRec].units[adUnitId].shown = true;
    UpdateView(kMRec, adUnitId);
}

void LocalMediation::HideMRec(const std::string& adUnitId) {
    Record(MediationCall::Kind::HideMRec, adUnitId);
    formats_[kMRec].units[adUnitId].shown = false;
    UpdateView(kMRec, adUnitId);
}

} // namespace qz

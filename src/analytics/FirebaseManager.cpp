/*
 * Runs the analytics link from start-up to the single reports. The first activation starts a
 * dependency check; its answer sets `fireBaseReady`, configures the session and fetches remote
 * values, which end up in the ads settings. Reports depend on that flag: LogEvent() tests it
 * alone, while the typed ones go through SendTyped(), which also wants a release build. The steps
 * after the check run in callbacks, so they hold a Ref to the manager rather than a bare pointer.
 */
#include "analytics/FirebaseManager.h"

#include <exception>
#include <optional>

#include "ads/AdsSDK.h"
#include "ads/KeyData.h"
#include "analytics/EventName.h"
#include "platform/runtime/BuildKind.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Services.h"

using qz::AnalyticsParam;

namespace {

// Text and Integer fix the type a parameter is sent with, so a number passed through Text reaches
// the service as a string.
AnalyticsParam Text(const char* name, std::string value) {
    return {name, std::move(value)};
}
AnalyticsParam Integer(const char* name, int64_t value) {
    return {name, value};
}

} // namespace

void FirebaseManager::OnCreate() {
    SingletonComponent::OnCreate();
    // IsInstance() is asked after the base class has handled creation. A component that is not the
    // instance is not made persistent here, and OnFirstActive() starts no second check for it.
    if (IsInstance()) engine().DontDestroyOnLoad(gameObject());
}

void FirebaseManager::OnFirstActive() {
    if (IsInstance()) CheckFireBase();
}

// --- Start-up

void FirebaseManager::CheckFireBase() {
    // Captured in place of `this`: the answer may come after the manager is destroyed, and the Ref
    // then tests false before a member is touched.
    qz::Ref<FirebaseManager> self = SelfRef<FirebaseManager>();
    try {
        qz::Services::Analytics().CheckDependenciesAsync([self](qz::DependencyStatus status) {
            // Answered on the main loop; the manager may be gone with its game.
            if (!self) return;
            if (status != qz::DependencyStatus::Available) {
                qz::Log::Error("Dependencies Firebase Error: {}", qz::DependencyStatusName(status));
                return;
            }
            // Opens the gate for LogEvent() at once, and for the typed reports in a release build.
            // InitFirebase() comes last, after the service has been marked ready and its app and
            // crash reporter set up.
            self->fireBaseReady = true;
            qz::Services::Analytics().SetReady(true);
            qz::Services::Analytics().InitializeApp();
            qz::Services::Crashes().SetReportUncaughtExceptionsAsFatal(true);
            self->InitFirebase();
        });
    } catch (const std::exception& e) {
        // Reached when starting the check throws. `fireBaseReady` is not set on this path, so
        // reports go on being dropped.
        qz::Log::Error("Firebase Init Error: {}", e.what());
    }
}

void FirebaseManager::InitFirebase() {
    qz::Services::Remote().SetDefaultsAsync({{kDrawTheme, "1"}});
    // The constant is in minutes and the call takes seconds: 30 * 60 = 1800.
    qz::Services::Analytics().SetSessionTimeout(int64_t(kSessionTimeoutMinutes) * 60);
    // Does not wait for the defaults set above; both requests are under way together.
    FetchDataAsync();
}

void FirebaseManager::FetchDataAsync() {
    qz::Log::Info("Retching data...");
    qz::Ref<FirebaseManager> self = SelfRef<FirebaseManager>();
    // The callback carries no result. FetchComplete() asks the service for the outcome through
    // Info().
    qz::Services::Remote().FetchAsync(0, [self] {
        if (self) self->FetchComplete();
    });
}

void FirebaseManager::FetchComplete() {
    qz::RemoteConfig& remote = qz::Services::Remote();
    qz::RemoteFetchInfo info = remote.Info();
    switch (info.lastFetchStatus) {
    case qz::LastFetchStatus::Success: {
        // Copied out because the activation callback can run after this method has returned and
        // `info` is gone. The callback needs nothing else, so it holds no reference to the
        // manager.
        int64_t fetchTime = info.fetchTime;
        remote.ActivateAsync([fetchTime](bool) {
            qz::Log::Info("Remote data loaded and ready (last fetch time {}).",
                          qz::WallClock::Format(fetchTime));
        });
        break;
    }
    // A failure with a reason other than the two tested here is passed over without a log line.
    case qz::LastFetchStatus::Failure:
        if (info.lastFetchFailureReason == qz::FetchFailureReason::Throttled)
            qz::Log::Info("Fetch throttled until {}", qz::WallClock::Format(info.throttledEndTime));
        else if (info.lastFetchFailureReason == qz::FetchFailureReason::Error)
            qz::Log::Warning("Fetch failed for unknown reason");
        break;
    case qz::LastFetchStatus::Pending:
        qz::Log::Info("Latest Fetch call still pending.");
        break;
    }
    // Whatever the fetch did: the values active now (an activation started above lands later).
    ApplyRemoteValues();
}

// Reads the keys in a fixed order and stops at the first one it cannot use. If the BANNER_ENABLE
// value is unreadable, the capping time and AdsResume already have their new values, while the
// banner flags and the interval keep their old ones. The order of the calls therefore decides what
// a bad value holds back.
void FirebaseManager::ApplyRemoteValues() {
    AdsSDK* ads = AdsSDK::ins.get();
    if (!ads) {
        qz::Log::Warning("Remote values not applied: there are no ads settings");
        return;
    }
    const qz::RemoteConfig& remote = qz::Services::Remote();
    // Logs why the reading ended. A missing key is an ordinary state and gets an info line; a
    // value that is there but has the wrong form gets a warning with at most its first 60 bytes,
    // so a long text cannot flood the log.
    auto stop = [](const char* key, const qz::RemoteConfigValue& value, const char* kind) {
        if (value.source == qz::RemoteValueSource::Static)
            qz::Log::Info("Remote value \"{}\" is missing; it and the values after it keep their settings",
                          key);
        else
            qz::Log::Warning(
                "Remote value \"{}\" = \"{}\" is not {}; it and the values after it keep their settings", key,
                value.text.substr(0, 60), kind);
    };
    // Writes `out` only when the value parses, so a failed read leaves the setting as it was. The
    // result tells the caller whether to go on to the next key.
    auto integer = [&](const char* key, int64_t& out) {
        qz::RemoteConfigValue value = remote.GetValue(key);
        std::optional<int64_t> v = value.LongValue();
        if (!v)
            stop(key, value, "a whole number");
        else
            out = *v;
        return v.has_value();
    };
    auto flag = [&](const char* key, bool& out) {
        qz::RemoteConfigValue value = remote.GetValue(key);
        std::optional<bool> v = value.BooleanValue();
        if (!v)
            stop(key, value, "a flag");
        else
            out = *v;
        return v.has_value();
    };
    // A local stands between because the helper writes an int64_t and the setting is assigned as a
    // float. It is copied over only after a successful read, so the initial 0 does not reach the
    // setting.
    int64_t capping = 0;
    if (!integer(KeyData::TIME_INTER_CAPPING, capping)) return;
    ads->timeAdsCapping = float(capping);
    if (!flag(KeyData::ADS_RESUME, ads->AdsResume)) return;
    if (!flag(KeyData::BANNER_ENABLE, ads->collapsible_banner_enabled)) return;
    if (!flag(KeyData::BANNER_FALLBACK_ENABLE, ads->collapsible_banner_fallback_enabled)) return;
    // The result is not needed: no key follows. An unreadable interval is still logged by `stop`.
    integer(KeyData::BANNER_INTERVAL, ads->collapsible_banner_interval);
}

// --- Events

void FirebaseManager::LogEvent(const std::string& name, const std::string&, const std::string&) {
    // Tests readiness alone, so these bare events also go out from builds that are not release
    // builds.
    if (!fireBaseReady) return;
    qz::Services::Analytics().LogEvent(name);
}

bool FirebaseManager::TypedReportsOpen() const {
    return fireBaseReady && qz::Build::IsRelease();
}

void FirebaseManager::SendTyped(const char* name, std::vector<AnalyticsParam> params) {
    // The one gate of the typed reports. While it is shut the parameters are discarded with the
    // call, and nothing is sent later when it opens.
    if (!TypedReportsOpen()) return;
    qz::Services::Analytics().LogEvent(name, std::move(params));
}

void FirebaseManager::check_point_time(int check_point, const std::string& name_game_cur,
                                       const std::string& name_game_max) {
    // The number travels as the parameter's value and only the prefix depends on its size: 7 gives
    // "checkpoint_0" = 7, and 12 gives "checkpoint_" = 12. The digits are not joined to the name,
    // so there are just two possible names.
    SendTyped(EventName::check_point_time,
              {Integer(check_point <= 9 ? "checkpoint_0" : "checkpoint_", check_point),
               Text("name_game_cur", name_game_cur), Text("name_game_max", name_game_max)});
}

void FirebaseManager::check_point_level(int level) {
    SendTyped(EventName::start_level, {Integer(level <= 9 ? "level_0" : "level_", level)});
}

void FirebaseManager::check_point_end(int level, bool isWin) {
    // For whole numbers `< 10` splits at the same place as the `<= 9` in check_point_level(), so
    // level 9 is "level_0" and level 10 is "level_" in both events.
    SendTyped(EventName::end_level,
              {Integer(level < 10 ? "level_0" : "level_", level), Text("is_win", isWin ? "win" : "lose")});
}

void FirebaseManager::level_complete(const std::string& level, int timeplayed) {
    SendTyped(EventName::level_complete,
              {Text("level", level), Text("timeplayed", std::to_string(timeplayed))});
}

void FirebaseManager::level_fail(const std::string& level, int failcount) {
    SendTyped(EventName::level_fail, {Text("level", level), Text("failcount", std::to_string(failcount))});
}

void FirebaseManager::earn_virtual_currency(const std::string& virtual_currency_name, int amount,
                                            const std::string& source) {
    SendTyped(EventName::earn_virtual_currency, {Text("virtual_currency_name", virtual_currency_name),
                                                 Integer("value", amount), Text("source", source)});
}

void FirebaseManager::spend_virtual_currency(const std::string& virtual_currency_name, int amount,
                                             const std::string& item_name) {
    SendTyped(EventName::spend_virtual_currency, {Text("virtual_currency_name", virtual_currency_name),
                                                  Integer("value", amount), Text("item_name", item_name)});
}

void FirebaseManager::ads_reward_click(const std::string& placement) {
    SendTyped(EventName::reward_click, {Text("placement", placement)});
}

void FirebaseManager::ads_reward_show(const std::string& placement) {
    SendTyped(EventName::af_reward, {Text("placement", placement)});
}

void FirebaseManager::ads_reward_fail(const std::string& placement, const std::string& errormsg) {
    SendTyped(EventName::reward_fail, {Text("placement", placement), Text("errormsg", errormsg)});
}

void FirebaseManager::ads_reward_complete(const std::string& placement) {
    SendTyped(EventName::reward_complete, {Text("placement", placement)});
}

void FirebaseManager::ads_inter_click() {
    SendTyped(EventName::inter_attempt);
}
void FirebaseManager::ads_inter_show() {
    SendTyped(EventName::af_inters);
}
void FirebaseManager::ads_inter_display_fail() {
    SendTyped(EventName::ads_inter_display_fail);
}
void FirebaseManager::ads_inter_load_fail() {
    SendTyped(EventName::ads_inter_load_fail);
}
void FirebaseManager::ads_inter_load_fail_lastest() {
    SendTyped(EventName::ads_inter_load_fail_lastest);
}
void FirebaseManager::ads_inter_show_admob() {
    SendTyped(EventName::af_inters_admob);
}
void FirebaseManager::ads_inter_display_fail_admob() {
    SendTyped(EventName::ads_inter_display_fail_admob);
}
void FirebaseManager::ads_inter_load_fail_admob() {
    SendTyped(EventName::ads_inter_load_fail_admob);
}

void FirebaseManager::ADS_RevenuePain(const ImpressionData& data) {
    // Goes through the typed gate, unlike SecondaryRevenue::Report(), which sends the same event
    // name directly to the service. The revenue is written as a plain pair because the two helpers
    // cover only text and integers.
    SendTyped(EventName::ad_impression, {Text("ad_platform", "applovin"),
                                         Text("ad_source", data.NetworkName),
                                         Text("ad_unit_name", data.AdUnitIdentifier),
                                         Text("currency", "USD"),
                                         {"value", data.Revenue},
                                         Text("placement", data.Placement),
                                         Text("country_code", data.CountryCode),
                                         Text("ad_format", data.AdFormat)});
}

#include "analytics/FirebaseManager.h"

#include "analytics/EventName.h"
#include "platform/runtime/BuildKind.h"
#include "platform/services/Services.h"

using qz::AnalyticsParam;

namespace {

AnalyticsParam Text(const char* name, std::string value) {
    return {name, std::move(value)};
}
AnalyticsParam Integer(const char* name, int64_t value) {
    return {name, value};
}

} // namespace

void FirebaseManager::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsInstance()) engine().DontDestroyOnLoad(gameObject());
}

void FirebaseManager::LogEvent(const std::string& name, const std::string&, const std::string&) {
    if (!fireBaseReady) return;
    qz::Services::Analytics().LogEvent(name);
}

bool FirebaseManager::TypedReportsOpen() const {
    return fireBaseReady && qz::Build::IsRelease();
}

void FirebaseManager::SendTyped(const char* name, std::vector<AnalyticsParam> params) {
    if (!TypedReportsOpen()) return;
    qz::Services::Analytics().LogEvent(name, std::move(params));
}

void FirebaseManager::check_point_time(int check_point, const std::string& name_game_cur,
                                       const std::string& name_game_max) {
    SendTyped(EventName::check_point_time,
              {Integer(check_point <= 9 ? "checkpoint_0" : "checkpoint_", check_point),
               Text("name_game_cur", name_game_cur), Text("name_game_max", name_game_max)});
}

void FirebaseManager::check_point_level(int level) {
    SendTyped(EventName::start_level, {Integer(level <= 9 ? "level_0" : "level_", level)});
}

void FirebaseManager::check_point_end(int level, bool isWin) {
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
    SendTyped(EventName::ad_impression, {Text("ad_platform", "applovin"),
                                         Text("ad_source", data.NetworkName),
                                         Text("ad_unit_name", data.AdUnitIdentifier),
                                         Text("currency", "USD"),
                                         {"value", data.Revenue},
                                         Text("placement", data.Placement),
                                         Text("country_code", data.CountryCode),
                                         Text("ad_format", data.AdFormat)});
}

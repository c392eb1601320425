/*
 * Checks what the analytics manager passes on to the event service: which calls get through, under
 * which names and with which typed parameters, and what happens to a text over the limit. The
 * fixture launches the game with a failed dependency check, so the gate stays shut until a test
 * sets fireBaseReady itself. A test then calls reports on fb and reads the stored events back
 * through Sent. Calls made before the flag is set are lost, so the flag has to come first wherever
 * an event is expected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/AppsflyerEventRegister.h"
#include "analytics/EventName.h"
#include "analytics/ReadyAnalytics.h"
#include "platform/runtime/BuildKind.h"
#include "platform/runtime/Log.h"
#include "platform/services/AnalyticsService.h"
#include "support/GameHarness.h"

using qz::AnalyticsParam;
using qz::AnalyticsValue;
using Hook = AppsflyerEventRegister::Hook;

namespace {

// A launched game with its analytics manager, "open_app" aside. The service never reports itself
// usable, so each test opens the gate itself.
struct AnalyticsGame : ::testing::Test {
    GameHarness game;
    void SetUp() override {
        game.Launch();
        // An unavailable service leaves fireBaseReady false, which the first test builds on; the
        // frames after it let the answer reach the manager.
        AnswerDependencyCheck(game, qz::DependencyStatus::UnavailableOther);
        game.Frames(2);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null fb.
        ASSERT_TRUE(FirebaseManager::ins);
        fb = FirebaseManager::ins.get();
    }
    // The build kind is global and would stay switched for the tests that follow. TearDown also
    // runs after an ASSERT has ended a test early.
    void TearDown() override { qz::Build::SetDevelopment(false); }
    std::vector<qz::StoredEvent> Sent() {
        std::vector<qz::StoredEvent> out;
        for (qz::StoredEvent& e : game.app().analytics().Events())
            if (e.name != EventName::open_app) out.push_back(std::move(e));
        return out;
    }
    // Borrowed from FirebaseManager::ins and not owned; it belongs to the launch made in SetUp.
    FirebaseManager* fb = nullptr;
};

// std::get throws when the value is not text, so a parameter of the wrong kind fails the test.
std::string Text(const AnalyticsValue& v) {
    return std::get<std::string>(v);
}

} // namespace

TEST_F(AnalyticsGame, NothingIsSentBeforeReadinessAndNothingLoggedThenComesLater) {
    fb->LogEvent(EventName::refill_play);
    fb->ads_inter_click();
    // The frames after this would give a queue time to empty itself; the list must still be empty
    // then.
    fb->fireBaseReady = true;
    game.Frames(2);
    EXPECT_TRUE(Sent().empty());
    // The same two calls as before, so only the flag can account for the difference.
    fb->LogEvent(EventName::refill_play);
    fb->ads_inter_click();
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].name, "refill_play");
    EXPECT_EQ(Sent()[1].name, "inter_attempt");
}

// Four calls go in and one event comes out. LogEvent still sends in a development build, while the
// report methods send nothing, ads_inter_load_fail included although it has no parameters.
TEST_F(AnalyticsGame, ADevelopmentBuildSendsTheNameOnlyEventsButNoTypedReport) {
    fb->fireBaseReady = true;
    qz::Build::SetDevelopment(true);
    fb->LogEvent(EventName::start_DIY, "ignored", "ignored");
    fb->ads_inter_load_fail();
    fb->ads_reward_click("");
    ImpressionData data;
    fb->ADS_RevenuePain(data);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].name, "start_DIY");
    EXPECT_TRUE(Sent()[0].params.empty()); // param and value are never sent
}

// Sends each report once and compares the stored events with the table by position, so the order
// of a report's parameters is checked along with their names, kinds and values.
TEST_F(AnalyticsGame, ParameterNamesAndKindsFollowEachReport) {
    fb->fireBaseReady = true;
    struct Case {
        std::function<void()> send;
        std::string event;
        std::vector<AnalyticsParam> params;
    };
    // For level and checkpoint reports the number picks the parameter's name: 9 is sent as
    // "level_0" and 10 as "level_", with the number itself only in the value. The kinds differ
    // between reports as well: level_complete sends its 42 as the text "42", while the currency
    // reports send integers.
    const std::vector<Case> cases = {
        {[&] { fb->check_point_level(9); }, "start_level", {{"level_0", int64_t(9)}}},
        {[&] { fb->check_point_level(10); }, "start_level", {{"level_", int64_t(10)}}},
        {[&] { fb->check_point_end(9, true); }, "end_level", {{"level_0", int64_t(9)}, {"is_win", "win"}}},
        {[&] { fb->check_point_end(10, false); }, "end_level", {{"level_", int64_t(10)}, {"is_win", "lose"}}},
        {[&] { fb->check_point_time(9, "a", "b"); },
         "check_point_time",
         {{"checkpoint_0", int64_t(9)}, {"name_game_cur", "a"}, {"name_game_max", "b"}}},
        {[&] { fb->check_point_time(12, "a", "b"); },
         "check_point_time",
         {{"checkpoint_", int64_t(12)}, {"name_game_cur", "a"}, {"name_game_max", "b"}}},
        {[&] { fb->level_complete("3", 42); }, "level_complete", {{"level", "3"}, {"timeplayed", "42"}}},
        {[&] { fb->level_fail("3", 7); }, "level_fail", {{"level", "3"}, {"failcount", "7"}}},
        {[&] { fb->earn_virtual_currency("gold", 5, "spin"); },
         "earn_virtual_currency",
         {{"virtual_currency_name", "gold"}, {"value", int64_t(5)}, {"source", "spin"}}},
        {[&] { fb->spend_virtual_currency("gold", 3, "cup"); },
         "spend_virtual_currency",
         {{"virtual_currency_name", "gold"}, {"value", int64_t(3)}, {"item_name", "cup"}}},
        {[&] { fb->ads_reward_click("unlock"); }, "reward_click", {{"placement", "unlock"}}},
        {[&] { fb->ads_reward_show("unlock"); }, "af_reward", {{"placement", "unlock"}}},
        {[&] { fb->ads_reward_complete("unlock"); }, "reward_complete", {{"placement", "unlock"}}},
        {[&] { fb->ads_reward_fail("unlock", "Load Fail: No Fill"); },
         "reward_fail",
         {{"placement", "unlock"}, {"errormsg", "Load Fail: No Fill"}}},
        {[&] { fb->ads_inter_click(); }, "inter_attempt", {}},
        {[&] { fb->ads_inter_show(); }, "af_inters", {}},
        {[&] { fb->ads_inter_display_fail(); }, "ads_inter_display_fail", {}},
        {[&] { fb->ads_inter_load_fail(); }, "ads_inter_load_fail", {}},
        {[&] { fb->ads_inter_load_fail_lastest(); }, "ads_inter_load_fail_lastest", {}},
        {[&] { fb->ads_inter_show_admob(); }, "af_inters_admob", {}},
        {[&] { fb->ads_inter_display_fail_admob(); }, "ads_inter_display_fail_admob", {}},
        {[&] { fb->ads_inter_load_fail_admob(); }, "ads_inter_load_fail_admob", {}},
        {[&] {
             // Filled by position: country, network, ad unit, placement, revenue, format. The
             // event lists them in another order and adds the platform and the currency, which are
             // not in the data.
             fb->ADS_RevenuePain({"VN", "admob", "0000000000000001", "inter", 0.0125, "interstitial"});
         },
         "ad_impression",
         {{"ad_platform", "applovin"}, // whichever network served the ad
          {"ad_source", "admob"},
          {"ad_unit_name", "0000000000000001"},
          {"currency", "USD"},
          {"value", 0.0125},
          {"placement", "inter"},
          {"country_code", "VN"},
          {"ad_format", "interstitial"}}},
    };
    // The launch may have logged warnings already, so the count is compared before and after and
    // not with 0.
    size_t warnings = 0;
    for (const qz::LogLine& l : qz::Log::Lines())
        warnings += l.kind == qz::LogKind::Warning;
    for (const Case& c : cases)
        c.send();
    std::vector<qz::StoredEvent> sent = Sent();
    // Both size checks are fatal because the loops index the two lists side by side.
    ASSERT_EQ(sent.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(sent[i].name, cases[i].event);
        ASSERT_EQ(sent[i].params.size(), cases[i].params.size()) << cases[i].event;
        for (size_t p = 0; p < cases[i].params.size(); ++p) {
            EXPECT_EQ(sent[i].params[p].name, cases[i].params[p].name) << cases[i].event;
            // Compares kind and content together: the integer 5 and the text "5" are different
            // values.
            EXPECT_EQ(sent[i].params[p].value, cases[i].params[p].value)
                << cases[i].event << " " << cases[i].params[p].name;
        }
    }
    // Every report is inside the service's limits: nothing was trimmed or refused.
    size_t after = 0;
    for (const qz::LogLine& l : qz::Log::Lines())
        after += l.kind == qz::LogKind::Warning;
    EXPECT_EQ(after, warnings);
}

TEST_F(AnalyticsGame, EveryEventNameOfTheGameIsOneTheServiceAccepts) {
    fb->fireBaseReady = true;
    // A single name is covered only once it is listed here, whereas the entries of start_play are
    // all taken from the collection itself.
    std::vector<const char*> names = {EventName::open_app,          EventName::af_AOA,
                                      EventName::start_DIY,         EventName::finish_DIY,
                                      EventName::reward_background, EventName::refill_play};
    names.insert(names.end(), EventName::start_play.begin(), EventName::start_play.end());
    for (const char* name : names) {
        EXPECT_TRUE(qz::AnalyticsService::IsValidName(name)) << name;
        fb->LogEvent(name);
    }
    // Nothing is left out this time, so open_app has to appear exactly once, from the loop. No
    // frame runs after the gate opens, and the launch itself has sent none.
    EXPECT_EQ(EventNames(game), std::vector<std::string>(names.begin(), names.end()));
}

TEST_F(AnalyticsGame, AValueOverTheServiceLimitIsCutWithAWarning) {
    fb->fireBaseReady = true;
    // The prefix has 11 characters, which makes 161 in all; kMaxTextLength has to stay below that
    // for the text to be cut.
    std::string longError = "Load Fail: " + std::string(150, 'x');
    fb->ads_reward_fail("unlock", longError);
    ASSERT_EQ(Sent().size(), 1u);
    // Index 1 is errormsg, after placement. The cut keeps the beginning of the text.
    EXPECT_EQ(Text(Sent()[0].params[1].value), longError.substr(0, qz::AnalyticsService::kMaxTextLength));
    EXPECT_TRUE(qz::Log::Contains(qz::LogKind::Warning, "\"errormsg\" is longer than"));
}

TEST_F(AnalyticsGame, TheAttributionHooksSendNothing) {
    fb->fireBaseReady = true;
    const Hook hooks[] = {Hook::af_inters_call, Hook::af_inters_displayed, Hook::af_rewarded_call,
                          Hook::af_rewarded_displayed, Hook::af_rewarded_ad_completed};
    // The counts are static and may stand above 0 from earlier tests, so only the increase is
    // checked.
    int64_t before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = AppsflyerEventRegister::Calls(hooks[i]);
    AppsflyerEventRegister::af_inters_call();
    AppsflyerEventRegister::af_inters_displayed();
    AppsflyerEventRegister::af_rewarded_call();
    AppsflyerEventRegister::af_rewarded_displayed();
    AppsflyerEventRegister::af_rewarded_ad_completed();
    // Each hook must rise by exactly one. If one counted under another's name, it would show +0
    // and the other +2.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(AppsflyerEventRegister::Calls(hooks[i]), before[i] + 1);
    EXPECT_TRUE(Sent().empty());
}

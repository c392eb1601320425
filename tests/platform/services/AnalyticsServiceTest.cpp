/*
 * Checks the event log that AnalyticsService keeps in the SQLite database of a KeyValueStore. A
 * test logs events, reads them back and compares names, parameters and sequence numbers, while
 * messages about refused or shortened input are looked up in the captured log. Reopen closes both
 * objects and opens them again on the same folder, which plays the part of a new run and separates
 * what is stored from what lives only in memory.
 */
#include "platform/services/AnalyticsService.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/TempDir.h"
#include "platform/runtime/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace qz {
namespace {

// The three helpers fix the type held by the value, so a test says outright whether it logs text,
// an int64_t or a double.
AnalyticsParam text(const char* name, std::string value) {
    return {name, std::move(value)};
}
// Widens an int such as 9 to int64_t first, the type the tests expect back.
AnalyticsParam integer(const char* name, int64_t value) {
    return {name, value};
}
AnalyticsParam number(const char* name, double value) {
    return {name, value};
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Reopen();
    }

    // Starts a new run on the same folder. The service is released before the store because it was
    // opened on the store's database handle. A small maxKept lets a test reach the limit with a
    // few events. A failed ASSERT here leaves this function only, not the calling test.
    void Reopen(size_t maxKept = AnalyticsService::kMaxKeptEvents) {
        analytics.reset();
        store.reset();
        store = KeyValueStore::Open(dir.Path(), "quenzy", nullptr);
        ASSERT_NE(store, nullptr);
        std::string error;
        analytics = AnalyticsService::Open(store->Db(), &error, maxKept);
        ASSERT_NE(analytics, nullptr) << error;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const StoredEvent& e : analytics->Events())
            out.push_back(e.name);
        return out;
    }

    // Destruction runs against the order of declaration: the service goes first, then the store
    // whose database it uses, then the folder.
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AnalyticsService> analytics;
};

TEST_F(AnalyticsServiceTest, EventsComeBackInOrderWithTypedParametersAcrossRuns) {
    const std::vector<AnalyticsParam> impression = {
        text("ad_platform", "applovin"), text("ad_source", "Net"),   text("ad_unit_name", "unit-1"),
        text("currency", "USD"),         number("value", 0.0123),    text("placement", ""),
        text("country_code", "VN"),      text("ad_format", "INTER"),
    };
    ASSERT_TRUE(analytics->LogEvent("open_app"));
    ASSERT_TRUE(analytics->LogEvent("ad_impression", impression));
    ASSERT_TRUE(analytics->LogEvent("start_level", {integer("level_0", 9)}));
    ASSERT_TRUE(analytics->LogEvent(
        "value_kinds", {number("whole", 2.0), integer("big", INT64_MAX), integer("low", INT64_MIN)}));
    // From here on the events are read by a service that logged none of them, so they must come
    // from the database.
    Reopen();

    std::vector<StoredEvent> events = analytics->Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "open_app");
    EXPECT_TRUE(events[0].params.empty());
    EXPECT_EQ(events[1].name, "ad_impression");
    ASSERT_EQ(events[1].params.size(), impression.size());
    // The empty placement is compared too: an empty string has to come back as a parameter and not
    // vanish.
    for (size_t i = 0; i < impression.size(); ++i) {
        EXPECT_EQ(events[1].params[i].name, impression[i].name);
        EXPECT_EQ(events[1].params[i].value, impression[i].value) << impression[i].name;
    }
    EXPECT_EQ(events[2].params[0].value, AnalyticsValue(int64_t{9}));
    // A whole double stays a double, and 64-bit integers keep every bit.
    EXPECT_EQ(events[3].params[0].value, AnalyticsValue(2.0));
    // INT64_MAX is 2^63 - 1 and a double has 53 bits of precision, so a detour through double
    // would change it.
    EXPECT_EQ(events[3].params[1].value, AnalyticsValue(INT64_MAX));
    EXPECT_EQ(events[3].params[2].value, AnalyticsValue(INT64_MIN));
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_GT(events[i].sequence, events[i - 1].sequence);
}

TEST_F(AnalyticsServiceTest, OnlyAllowedEventNamesAreStored) {
    struct Case {
        std::string name;
        bool allowed;
    };
    // The length limit is exact: 40 characters pass and 41 do not. The last three names use only
    // permitted characters and are refused for how they begin.
    const Case cases[] = {
        {"open_app", true},
        {"a", true},
        {"ads_inter_load_fail_lastest", true},
        {"Start2_DIY", true},
        {std::string(40, 'e'), true},
        {std::string(41, 'e'), false},
        {"", false},
        {"1st_event", false},
        {"_hidden", false},
        {"two words", false},
        {"dash-name", false},
        {"semi;colon", false},
        {"Lỗi", false},
        {"firebase_event", false},
        {"google_event", false},
        {"ga_event", false},
    };
    for (const Case& c : cases) {
        Log::Clear();
        EXPECT_EQ(analytics->LogEvent(c.name), c.allowed) << c.name;
        // The warning must come with a refusal and only then, which is why the log is cleared
        // before each case.
        EXPECT_EQ(Log::Contains(LogKind::Warning, "refused"), !c.allowed) << c.name;
    }
    std::vector<std::string> stored;
    for (const Case& c : cases)
        if (c.allowed) stored.push_back(c.name);
    // Refused names leave no row behind, and the others stay in the order they were logged.
    EXPECT_EQ(names(), stored);
}

TEST_F(AnalyticsServiceTest, ParametersWithBadNamesOrValuesAreDroppedAndTheRestKept) {
    // The event is accepted although four of its six parameters are bad: a name starting with a
    // digit, a reserved prefix and two values that are not finite.
    ASSERT_TRUE(analytics->LogEvent("reward_fail", {text("placement", "bg"), text("9lives", "x"),
                                                    number("nan", std::nan("")), text("ga_session", "y"),
                                                    number("inf", std::numeric_limits<double>::infinity()),
                                                    text("errormsg", "Load Fail: timeout")}));
    std::vector<StoredEvent> events = analytics->Events();
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].params.size(), 2u);
    EXPECT_EQ(events[0].params[0].name, "placement");
    EXPECT_EQ(events[0].params[1].name, "errormsg");
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "\"9lives\""));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "\"ga_session\""));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "\"nan\""));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "\"inf\""));
}

TEST_F(AnalyticsServiceTest, ParametersPastTheLimitAreDroppedAndDroppedOnesTakeNoSlot) {
    std::vector<AnalyticsParam> params;
    // Refused for its space before the limit is applied, so p0 to p29 compete for 25 places: p0 to
    // p24 stay and five are dropped.
    params.push_back(text("bad name", "x"));
    for (int i = 0; i < 30; ++i)
        params.push_back(integer(("p" + std::to_string(i)).c_str(), i));
    ASSERT_TRUE(analytics->LogEvent("many", params));
    std::vector<StoredEvent> events = analytics->Events();
    ASSERT_EQ(events[0].params.size(), AnalyticsService::kMaxParams);
    EXPECT_EQ(events[0].params.front().name, "p0");
    EXPECT_EQ(events[0].params.back().name, "p24");
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "more than 25 parameters; the last 5 dropped"));

    Log::Clear();
    // 26 parameters are passed here, yet no limit warning may appear, since only the usable ones
    // count.
    params.erase(params.begin() + 26, params.end()); // the bad one and exactly 25
    ASSERT_TRUE(analytics->LogEvent("exactly", params));
    EXPECT_FALSE(Log::Contains(LogKind::Warning, "more than"));
    EXPECT_EQ(analytics->Events()[1].params.size(), 25u);
}

TEST_F(AnalyticsServiceTest, LongTextIsCutToOneHundredCharactersNeverInsideOne) {
    struct Case {
        std::string value;
        std::string stored;
        bool cut;
    };
    std::string viet;
    for (int i = 0; i < 150; ++i)
        viet += "ỗ"; // three bytes each
    // The limit counts characters and not bytes: of 450 bytes the first 300 are kept.
    std::string vietCut;
    for (int i = 0; i < 100; ++i)
        vietCut += "ỗ";
    // The fifth value has 101 characters, 99 of one byte and two of three bytes. The cut keeps the
    // first long one whole, which gives 102 bytes.
    const Case cases[] = {
        {std::string(100, 'a'), std::string(100, 'a'), false},
        {std::string(101, 'a'), std::string(100, 'a'), true},
        {std::string(5000, 'a'), std::string(100, 'a'), true},
        {viet, vietCut, true},
        {std::string(99, 'a') + "ỗỗ", std::string(99, 'a') + "ỗ", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        analytics->LogEvent("reward_fail", {text("errormsg", c.value)});
    }
    std::vector<StoredEvent> events = analytics->Events();
    // One event per case, so index i means the same in both lists; the loop must not run if the
    // counts differ.
    ASSERT_EQ(events.size(), std::size(cases));
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(std::get<std::string>(events[i].params[0].value), cases[i].stored) << i;
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "longer than 100 characters"));
}

TEST_F(AnalyticsServiceTest, ValuesWithSqlAndJsonCharactersAreStoredVerbatim) {
    // The single quote would end an SQL string if the text were pasted into a statement, and the
    // double quote, backslash and newline need escaping in JSON.
    const std::string nasty = "'); DROP TABLE analytics_events; -- \"}]\n\\";
    ASSERT_TRUE(analytics->LogEvent("reward_click", {text("placement", nasty)}));
    // A second event shows that the table is still there and takes rows.
    ASSERT_TRUE(analytics->LogEvent("after"));
    std::vector<StoredEvent> events = analytics->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<std::string>(events[0].params[0].value), nasty);
}

TEST_F(AnalyticsServiceTest, FormatGivesOneReadableLinePerEvent) {
    analytics->LogEvent("open_app");
    analytics->LogEvent("reward_fail",
                        {text("placement", "unlock_bg"), text("errormsg", "Load Fail: \"no fill\"\n")});
    analytics->LogEvent("start_level", {integer("level_", 10)});
    analytics->LogEvent("ad_impression", {number("value", 0.0125), number("whole", 3.0)});
    // Text is quoted and escaped, so a newline inside an error message cannot split its event over
    // two lines. A whole double keeps its ".0", which tells 3.0 from an integer such as 10.
    EXPECT_EQ(analytics->FormatEvents(),
              "open_app\n"
              "reward_fail placement=\"unlock_bg\" errormsg=\"Load Fail: \\\"no fill\\\"\\n\"\n"
              "start_level level_=10\n"
              "ad_impression value=0.0125 whole=3.0\n");
}

TEST_F(AnalyticsServiceTest, ReadinessStartsOffAndIsSettable) {
    EXPECT_FALSE(analytics->Ready());
    analytics->SetReady(true);
    EXPECT_TRUE(analytics->Ready());
    // Readiness is a property of this run, not stored.
    Reopen();
    EXPECT_FALSE(analytics->Ready());
}

TEST_F(AnalyticsServiceTest, SessionTimeoutIsKeptAndNonsenseIsRefused) {
    EXPECT_EQ(analytics->SessionTimeout(), AnalyticsService::kDefaultSessionTimeoutSeconds);
    analytics->SetSessionTimeout(600);
    Reopen();
    EXPECT_EQ(analytics->SessionTimeout(), 600);
    // Refused values must leave the stored 600 untouched, not put the default back.
    analytics->SetSessionTimeout(0);
    analytics->SetSessionTimeout(-5);
    EXPECT_EQ(analytics->SessionTimeout(), 600);
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "session time-out of -5 s refused"));
}

TEST_F(AnalyticsServiceTest, OnlyTheNewestEventsAreKeptFromRunToRun) {
    for (int i = 0; i < 5; ++i)
        analytics->LogEvent("e" + std::to_string(i));
    Reopen(3);
    EXPECT_EQ(names(), (std::vector<std::string>{"e2", "e3", "e4"}));
    analytics->LogEvent("e5");
    // The sixth event logged gets number 6 although only three earlier ones were left: numbering
    // goes on past removed rows.
    EXPECT_EQ(analytics->Events().back().sequence, 6);
}

TEST_F(AnalyticsServiceTest, StoreFailuresAndDamagedRowsAreLoggedNotFatal) {
    analytics->LogEvent("before");
    // These rows are written past the service: one holds text that is not JSON, the other valid
    // JSON whose parameter has no value. Both are left out whole, and the event before them still
    // comes back.
    sqlite3_exec(store->Db(), "INSERT INTO analytics_events (name, params) VALUES ('damaged', 'not json')",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(store->Db(),
                 "INSERT INTO analytics_events (name, params) VALUES ('odd', '[{\"name\":\"a\"}]')", nullptr,
                 nullptr, nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"before"}));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "unreadable parameters"));

    // Makes SQLite refuse writes on this connection while reads go on, which brings about a store
    // failure without harming the file.
    ASSERT_EQ(sqlite3_exec(store->Db(), "PRAGMA query_only = ON", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(analytics->LogEvent("refill_play"));
    EXPECT_TRUE(Log::Contains(LogKind::Error, "refill_play"));
    analytics->SetSessionTimeout(60);
    EXPECT_TRUE(Log::Contains(LogKind::Error, "session time-out"));
    // The failed write must not show as the current value, so the default is expected and not 60.
    EXPECT_EQ(analytics->SessionTimeout(), AnalyticsService::kDefaultSessionTimeoutSeconds);
}

TEST(AnalyticsServiceOpenTest, WithoutADatabaseItIsRefused) {
    Log::SetEcho(false);
    std::string error;
    EXPECT_EQ(AnalyticsService::Open(nullptr, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace qz

/*
 * Checks remote configuration from single texts up to the whole service. The first tests cover how
 * a value reads as a flag or integer and which entries of a server file are taken. The fixture
 * then runs RemoteConfig on its own database, engine and fixed clock, with a local file as the
 * server. Values pass through two steps, a fetch and an activation, both answered in later frames,
 * and opening the service again shows what is kept between runs.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/TempDir.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/AnswerQueue.h"
#include "platform/services/RemoteConfig.h"
#include "platform/storage/KeyValueStore.h"

namespace qz {
namespace {

TEST(RemoteValueText, FlagsAndIntegersReadAsTheServiceDocuments) {
    struct Flag {
        const char* text;
        std::optional<bool> value;
    };
    // Upper and lower case are alike, and empty text reads as false, not as unreadable. The whole
    // text has to match, so " true" and "truee" give no value.
    const Flag flags[] = {{"1", true},   {"true", true}, {"T", true},    {"yes", true},    {"Y", true},
                          {"On", true},  {"TRUE", true}, {"0", false},   {"false", false}, {"f", false},
                          {"NO", false}, {"n", false},   {"oFF", false}, {"", false},      {"2", {}},
                          {"maybe", {}}, {" true", {}},  {"truee", {}},  {"yes!", {}}};
    for (const Flag& f : flags)
        EXPECT_EQ(ParseRemoteFlag(f.text), f.value) << '"' << f.text << '"';

    struct Integer {
        const char* text;
        std::optional<int64_t> value;
    };
    // INT64_MAX is the last number taken; one more gives no value and does not wrap around. A
    // single sign is allowed, but no spaces, fraction, exponent or hexadecimal form.
    const Integer integers[] = {{"30", 30},
                                {"-5", -5},
                                {"+7", 7},
                                {"0", 0},
                                {"9223372036854775807", INT64_MAX},
                                {"9223372036854775808", {}},
                                {"", {}},
                                {"30.0", {}},
                                {"1e3", {}},
                                {" 3", {}},
                                {"3 ", {}},
                                {"+-3", {}},
                                {"-", {}},
                                {"0x10", {}}};
    for (const Integer& i : integers)
        EXPECT_EQ(ParseRemoteInteger(i.text), i.value) << '"' << i.text << '"';
}

TEST(RemoteValueText, AServerFileGivesItsGoodEntriesAndNamesTheRest) {
    std::vector<std::string> problems;
    // Four entries are good and kept as text, so 30 becomes "30". Five are not: two bad names, a
    // list, a null and an object.
    std::optional<RemoteValues> v = ParseRemoteValues(
        R"({"TIME_INTER_CAPPING": 30, "ratio": 2.5, "ADS_RESUME": true, "name": "text",
            "bad key": "1", "9lives": "1", "list": [1], "nothing": null, "obj": {}})",
        problems);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v,
              (RemoteValues{
                  {"TIME_INTER_CAPPING", "30"}, {"ratio", "2.5"}, {"ADS_RESUME", "true"}, {"name", "text"}}));
    EXPECT_EQ(problems.size(), 5u);

    // Here the text as a whole is no JSON object, so nothing is returned and there is one problem,
    // unlike a bad entry, which costs only itself.
    const char* notValues[] = {"", "[1, 2]", "\"text\"", "{\"a\": ", "nul"};
    for (const char* text : notValues) {
        problems.clear();
        EXPECT_FALSE(ParseRemoteValues(text, problems)) << text;
        EXPECT_EQ(problems.size(), 1u) << text;
    }

    // The limits: a long key, a long value, too many keys, too much text.
    problems.clear();
    // Each is one past its limit. Both entries are dropped with a problem of their own, and b
    // after them is still read.
    std::string longKey(kRemoteMaxKeyLength + 1, 'k');
    std::string longValue(kRemoteMaxValueBytes + 1, 'v');
    v = ParseRemoteValues("{\"" + longKey + "\": 1, \"a\": \"" + longValue + "\", \"b\": 2}", problems);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (RemoteValues{{"b", "2"}}));
    EXPECT_EQ(problems.size(), 2u);

    // Builds {"k0":1,"k1":1,...} with three keys too many. The surplus is reported in one problem,
    // not one for each key.
    std::string many = "{";
    for (size_t i = 0; i < kRemoteMaxKeys + 3; ++i)
        many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    many += "}";
    problems.clear();
    v = ParseRemoteValues(many, problems);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->size(), kRemoteMaxKeys);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("the last 3 left out"), std::string::npos);

    problems.clear();
    EXPECT_FALSE(ParseRemoteValues(std::string(kRemoteMaxFileBytes + 1, ' '), problems));
}

// The service on its own database and main loop.
struct RemoteConfigTest : ::testing::Test {
    // The order matters on destruction, which runs backwards: config goes before the queue and the
    // store it was opened on, and the queue before its engine.
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AnswerQueue> answers;
    std::unique_ptr<RemoteConfig> config;
    // Read through the lambda given to RemoteConfig, so a test can take the network away while the
    // service is open.
    bool online = true;
    std::string server;

    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        server = dir / "server.json";
        Open();
        // With a fixed clock, fetch times, cache ages and the end of throttling can be compared to
        // the second.
        WallClock::Set(*WallClock::Parse("2026-12-22T10:00:00"));
    }
    // The clock is set by a static call, so a fixed time would otherwise carry over into later
    // tests.
    void TearDown() override { WallClock::UseSystem(); }
    // Starts a new run on the same database, releasing users before what they use. The server file
    // belongs to the new object and has to be set again. The clock is left alone, so a test can
    // open the service again at its own time.
    void Open() {
        config.reset();
        answers.reset();
        engine.reset();
        store.reset();
        store = KeyValueStore::Open(dir.Path(), "quenzy", nullptr);
        ASSERT_TRUE(store);
        engine = std::make_unique<Engine>();
        answers = std::make_unique<AnswerQueue>(*engine);
        config = RemoteConfig::Open(
            store->Db(), *answers, [this] { return online; }, nullptr);
        ASSERT_TRUE(config);
        config->SetServerFile(server);
    }
    // Opening the stream empties the file first, so each call replaces the whole answer, and the
    // file is closed before a fetch reads it.
    void Serve(const std::string& text) { std::ofstream(server) << text; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->RunFrame(1.0f / 60, false);
    }
    // Fetches and waits for the answer; true when `done` ran.
    bool Fetch(int64_t maxAge = 0) {
        bool done = false;
        config->FetchAsync(maxAge, [&] { done = true; });
        // Even a fetch that the cache or the throttle will settle is pending right after the call.
        EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Pending);
        Frames(30);
        return done;
    }
    bool Activate() {
        // The optional keeps "not answered yet" apart from "answered, nothing changed".
        std::optional<bool> changed;
        config->ActivateAsync([&](bool c) { changed = c; });
        EXPECT_FALSE(changed) << "answered later, not inside the call";
        Frames(30);
        EXPECT_TRUE(changed);
        return changed.value_or(false);
    }
};

TEST_F(RemoteConfigTest, FetchedValuesTakeEffectOnlyOnceActivatedAndOutliveTheRun) {
    config->SetDefaultsAsync({{"draw_theme", "1"}, {"TIME_INTER_CAPPING", "25"}});
    EXPECT_EQ(config->GetValue("TIME_INTER_CAPPING").source, RemoteValueSource::Default);
    // A name with neither a default nor a remote value still gives a value: false as a flag and
    // nothing as an integer.
    EXPECT_EQ(config->GetValue("none").source, RemoteValueSource::Static);
    EXPECT_EQ(config->GetValue("none").BooleanValue(), false);
    EXPECT_EQ(config->GetValue("none").LongValue(), std::nullopt);

    Serve(R"({"TIME_INTER_CAPPING": 30})");
    ASSERT_TRUE(Fetch());
    RemoteFetchInfo info = config->Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(info.fetchTime, *WallClock::Parse("2026-12-22T10:00:00"));
    EXPECT_EQ(config->GetValue("TIME_INTER_CAPPING").LongValue(), 25) << "fetched, not active";
    EXPECT_TRUE(Activate());
    EXPECT_FALSE(Activate()) << "nothing new to activate";
    EXPECT_EQ(config->GetValue("TIME_INTER_CAPPING").LongValue(), 30);
    EXPECT_EQ(config->GetValue("TIME_INTER_CAPPING").source, RemoteValueSource::Remote);
    // The server did not send draw_theme, so its default still answers after the activation.
    EXPECT_EQ(config->GetValue("draw_theme").LongValue(), 1);

    Open();
    EXPECT_EQ(config->GetValue("TIME_INTER_CAPPING").StringValue(), "30");
    EXPECT_EQ(config->Info().fetchTime, info.fetchTime);
    EXPECT_EQ(config->GetValue("draw_theme").source, RemoteValueSource::Static) << "defaults are per run";
}

TEST_F(RemoteConfigTest, ACacheYoungerThanTheMaximumAgeAnswersWithoutAskingTheServer) {
    Serve(R"({"a": 1})");
    ASSERT_TRUE(Fetch());
    Serve(R"({"a": 2})");
    // 599 s after the fetch, just under the maximum age of 600, so the new server value must not
    // be seen.
    WallClock::Set(*WallClock::Parse("2026-12-22T10:09:59"));
    ASSERT_TRUE(Fetch(600));
    Activate();
    EXPECT_EQ(config->GetValue("a").StringValue(), "1");
    // At exactly 600 s the kept values are too old and the server is asked again.
    WallClock::Set(*WallClock::Parse("2026-12-22T10:10:00"));
    ASSERT_TRUE(Fetch(600));
    Activate();
    EXPECT_EQ(config->GetValue("a").StringValue(), "2");
}

TEST_F(RemoteConfigTest, TooManyRequestsInAnHourAreThrottledAcrossRuns) {
    Serve(R"({"a": 1})");
    for (int i = 0; i < RemoteConfig::kMaxFetchesPerHour; ++i) {
        // One request a minute from 10:00:00 on, so all of them fall within the same hour.
        WallClock::Set(*WallClock::Parse("2026-12-22T10:00:00") + i * 60);
        ASSERT_TRUE(Fetch());
        EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Success) << i;
        if (i == 2) Open(); // the count is kept with the values
    }
    // One request more than the limit. The callback still runs, so the refusal shows only in Info.
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // The first request was at 10:00:00, so room comes free an hour after it. The end time itself
    // is already open again, as the next fetch shows.
    EXPECT_EQ(config->Info().throttledEndTime, *WallClock::Parse("2026-12-22T11:00:00"));
    WallClock::Set(*WallClock::Parse("2026-12-22T11:00:00"));
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigTest, AServerThatCannotBeAskedOrReadFailsTheFetchWithALine) {
    Serve(R"({"a": 1})");
    ASSERT_TRUE(Fetch());
    Activate();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* line;
    };
    // Each case spoils one thing and names a piece of the warning expected for it. With the good
    // fetch before them they make five requests in the hour.
    const Case cases[] = {
        {"offline", [&] { online = false; }, "no network"},
        {"not JSON", [&] { Serve("{\"a\":"); }, "not JSON"},
        {"a folder", [&] { config->SetServerFile(dir.Path()); }, "not a regular file"},
        {"too large", [&] { Serve(std::string(kRemoteMaxFileBytes + 1, ' ')); }, "larger than"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        c.arrange();
        ASSERT_TRUE(Fetch()) << c.name;
        EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Error) << c.name;
        EXPECT_TRUE(Log::Contains(LogKind::Warning, c.line)) << c.name;
        // Undoes what a case may have switched. The file's text is not put back, since the cases
        // that follow do not rely on it.
        online = true;
        config->SetServerFile(server);
        // A failed fetch leaves the active values as they were.
        EXPECT_EQ(config->GetValue("a").StringValue(), "1") << c.name;
    }
    // A server with no file is one without values (an hour later, past the throttle).
    WallClock::Set(*WallClock::Parse("2026-12-22T11:00:00"));
    config->SetServerFile("");
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Success);
    // The empty answer replaces the earlier set as a whole, so a is gone and not kept from before.
    Activate();
    EXPECT_EQ(config->GetValue("a").source, RemoteValueSource::Static);
}

TEST_F(RemoteConfigTest, KeptValuesThatWereTamperedWithAreReadWithTheSameRules) {
    // Written past the service: an active set with one name that is not allowed, and a state that
    // is not JSON.
    ASSERT_EQ(sqlite3_exec(store->Db(),
                           "INSERT INTO remote_config (name, value) VALUES "
                           "('active', '{\"ok\": \"1\", \"bad key\": \"2\"}'), ('state', 'not json')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The rows appeared after the service was opened, so it has to be opened again to read them.
    Open();
    EXPECT_EQ(config->Active(), (RemoteValues{{"ok", "1"}}));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "fetch information cannot be read"));
    // An unreadable state counts as no fetch so far and does not cost the active values, which are
    // kept in a row of their own.
    EXPECT_EQ(config->Info().fetchTime, 0);
}

} // namespace
} // namespace qz

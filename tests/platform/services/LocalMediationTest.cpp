/*
 * Checks an ad network that runs inside the program on the engine's main loop. A request returns
 * at once and its answer arrives through a callback in a later frame, so the tests ask, run frames
 * and then compare what was delivered and when. The last test covers the settings of that network,
 * which can be given as JSON or as short comma-separated text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/services/LocalMediation.h"

using namespace qz;

namespace {

// Tests wait by running frames of this length, not by sleeping.
constexpr float kFrame = 1.0f / 60.0f;

struct MediationTest : ::testing::Test {
    Engine engine;
    bool online = true;
    LocalAdSettings settings;
    // Members are initialised in the order declared, so engine and settings have to stand above
    // the network that is built from them.
    LocalMediation network{engine, settings, [this] { return online; }};
    std::vector<std::string> answers; // "<event> <unit> <code>", in delivery order
    std::vector<double> answeredAt;   // unscaled time of each answer

    // The handlers turn each answer into one short line, so a test can compare kind, unit, code
    // and order in a single vector.
    void SetUp() override {
        Log::SetEcho(false);
        MediationAdEvents events;
        events.loadFailed = [this](const std::string& unit, const MediationError& e) {
            Note("loadFailed " + unit + " " + std::to_string(e.code));
        };
        events.displayFailed = [this](const std::string& unit, const MediationError& e,
                                      const MediationAdInfo&) {
            Note("displayFailed " + unit + " " + std::to_string(e.code));
        };
        events.loaded = [this](const std::string& unit, const MediationAdInfo&) { Note("loaded " + unit); };
        network.SetInterstitialEvents(events);
    }
    void Note(std::string text) {
        answers.push_back(std::move(text));
        answeredAt.push_back(engine.time.unscaledTime);
    }
    void RunFor(double seconds) {
        // Rounds to the nearest whole number of frames: 0.6 s gives 36, 1.1 s gives 66 and kFrame
        // gives 1. Truncating could lose a frame when the division falls just short.
        for (int i = 0, n = int(seconds / kFrame + 0.5); i < n; ++i)
            engine.RunFrame(kFrame, false);
    }
    // Waits past the start-up, which the first test places between 0.4 and 0.6 s. Calls made
    // before that would be answered as not initialised.
    void Initialize() {
        network.Initialize(nullptr);
        RunFor(0.6);
        ASSERT_TRUE(network.IsInitialized());
    }
};

} // namespace

TEST_F(MediationTest, InitialisationCompletesLaterOnTheMainLoop) {
    int done = 0;
    network.Initialize([&] { ++done; });
    network.Initialize([&] { ++done; }); // a second call while starting waits for the same start
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(network.IsInitialized());
    EXPECT_TRUE(network.CountryCode().empty());
    RunFor(0.4);
    EXPECT_EQ(done, 0);
    RunFor(0.2);
    // Both callbacks run, each once, though the network started only once.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(network.CountryCode(), "US");

    network.Initialize([&] { ++done; }); // already up: answered a few frames later, not inside the call
    EXPECT_EQ(done, 2);
    // One frame is still too early; the answer comes with the second.
    RunFor(kFrame);
    EXPECT_EQ(done, 2);
    RunFor(kFrame);
    EXPECT_EQ(done, 3);
}

TEST(LocalMediation, AnInterstitialRequestFailsAfterTheLoadLatencyWithTheReasonOfTheMoment) {
    struct Case {
        const char* what;
        bool initialize;
        bool online;
        std::string unit;
        int code;
        double latency; // offline and refused requests are answered at once (a few frames later)
    };
    const Case cases[] = {
        {"online", true, true, "0000000000000001", LocalMediation::kNoFill, 1.0},
        {"offline", true, false, "0000000000000001", LocalMediation::kNoConnection, 0.0},
        {"before initialisation", false, true, "0000000000000001", LocalMediation::kNotInitialized, 0.0},
        {"without an ad unit", true, true, "", LocalMediation::kInvalidAdUnit, 0.0},
    };
    // Each case has its own engine and network, so time, start-up state and waiting answers do not
    // carry over.
    for (const Case& c : cases) {
        Engine e;
        bool up = c.online;
        LocalAdSettings settings;
        LocalMediation n{e, settings, [&up] { return up; }};
        std::vector<int> codes;
        double at = -1;
        MediationAdEvents events;
        events.loadFailed = [&](const std::string& unit, const MediationError& err) {
            EXPECT_EQ(unit, c.unit) << c.what;
            codes.push_back(err.code);
            at = e.time.unscaledTime;
        };
        n.SetInterstitialEvents(events);
        if (c.initialize) {
            n.Initialize(nullptr);
            // 40 frames are about 0.67 s, enough for the start-up to complete.
            for (int i = 0; i < 40; ++i)
                e.RunFrame(kFrame, false);
        }
        double asked = e.time.unscaledTime;
        n.LoadInterstitial(c.unit);
        EXPECT_TRUE(codes.empty()) << c.what << ": answered inside the call";
        // 70 frames are about 1.17 s, which is past the 1.0 s of the slowest case.
        for (int i = 0; i < 70; ++i)
            e.RunFrame(kFrame, false);
        // Comparing the whole vector also catches a request that is answered twice.
        EXPECT_EQ(codes, std::vector<int>{c.code}) << c.what;
        // A latency of zero still means kAnswerFrames frames, hence the larger of the two. Answers
        // can only fall on a frame, so the tolerance is one frame and a little for rounding.
        EXPECT_NEAR(at - asked, std::max(c.latency, LocalMediation::kAnswerFrames * double(kFrame)),
                    kFrame + 1e-6)
            << c.what;
        EXPECT_FALSE(n.IsInterstitialReady(c.unit)) << c.what;
    }
}

TEST_F(MediationTest, AnswersComeOnTheNetworksClockEvenWhileGameTimeStandsStill) {
    Initialize();
    // Scaled time now stands still, so an answer within 1.1 s shows that the wait runs on unscaled
    // time.
    engine.time.timeScale = 0;
    network.LoadInterstitial("0000000000000001");
    RunFor(1.1);
    EXPECT_EQ(answers, std::vector<std::string>{"loadFailed 0000000000000001 204"});
}

TEST_F(MediationTest, ShowingWithNothingReadyFailsToDisplayAndRequestsAreRecorded) {
    Initialize();
    network.SetSdkKey("key");
    network.ShowInterstitial("0000000000000001", "");
    RunFor(kFrame);
    EXPECT_TRUE(answers.empty()) << "answers come a few frames later";
    RunFor(kFrame);
    EXPECT_EQ(answers, std::vector<std::string>{"displayFailed 0000000000000001 -23"});
    // The calls are kept in the order made; Initialize comes first because the helper ran before
    // the key was set.
    ASSERT_EQ(network.Calls().size(), 3u);
    EXPECT_EQ(network.Calls()[0].kind, MediationCall::Kind::Initialize);
    EXPECT_EQ(network.Calls()[1].kind, MediationCall::Kind::SetSdkKey);
    EXPECT_EQ(network.Calls()[2].kind, MediationCall::Kind::ShowInterstitial);
    EXPECT_EQ(network.PendingAnswers(), 0u);
}

TEST_F(MediationTest, AnswersAskedForInTheSameFrameComeInTheOrderAsked) {
    Initialize();
    network.LoadInterstitial("000000000000000a");
    // Both requests have the same latency and fall due together, so only the order of asking can
    // decide which answer comes first.
    network.LoadInterstitial("000000000000000b");
    RunFor(1.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"loadFailed 000000000000000a 204",
                                                 "loadFailed 000000000000000b 204"}));
}

TEST(LocalAdSettings, ReadsGoodValuesAndKeepsTheDefaultForBadOnes) {
    struct Case {
        const char* text;
        bool json;
        AdFill interstitial, rewarded;
        float latency;
        ConsentNeed consent;
        size_t problems;
    };
    // The third case counts four problems: an unknown fill word, a negative latency, an unknown
    // key and an unknown consent word. A latency of 1e9 is a valid number and still refused as out
    // of range.
    const Case cases[] = {
        {R"({"interstitial": "fill", "rewarded": "display-fail", "latency": 3, "consent": "required"})", true,
         AdFill::Fill, AdFill::DisplayFail, 3.0f, ConsentNeed::Required, 0},
        {R"({})", true, AdFill::NoFill, AdFill::NoFill, 1.0f, ConsentNeed::NotRequired, 0},
        {R"({"interstitial": "lots", "latency": -1, "color": 1, "consent": "maybe"})", true, AdFill::NoFill,
         AdFill::NoFill, 1.0f, ConsentNeed::NotRequired, 4},
        {R"({"latency": 1e9})", true, AdFill::NoFill, AdFill::NoFill, 1.0f, ConsentNeed::NotRequired, 1},
        {R"([1, 2])", true, AdFill::NoFill, AdFill::NoFill, 1.0f, ConsentNeed::NotRequired, 1},
        {"interstitial=fill,rewarded=fill,latency=0.5", false, AdFill::Fill, AdFill::Fill, 0.5f,
         ConsentNeed::NotRequired, 0},
        {"interstitial,latency=soon,app_open=fill", false, AdFill::NoFill, AdFill::NoFill, 1.0f,
         ConsentNeed::NotRequired, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        // Starts from the defaults, so a refused value shows as a field that has not moved.
        LocalAdSettings s;
        // Parsed JSON and plain text go to different overloads; the explicit std::string picks the
        // one for text.
        if (c.json)
            ApplyLocalAdSettings(*ParseJson(c.text, nullptr), s, problems);
        else
            ApplyLocalAdSettings(std::string(c.text), s, problems);
        EXPECT_EQ(s.interstitial, c.interstitial) << c.text;
        EXPECT_EQ(s.rewarded, c.rewarded) << c.text;
        EXPECT_FLOAT_EQ(s.latency, c.latency) << c.text;
        EXPECT_EQ(s.consent, c.consent) << c.text;
        EXPECT_EQ(problems.size(), c.problems) << c.text;
    }
}

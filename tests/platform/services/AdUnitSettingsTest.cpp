/*
 * Checks how ad unit settings are read, first from parsed JSON and then from a file on disk. A
 * value that does not fit its form is passed over and the default stays in place, which is noted
 * in the problems list or as a line in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TempDir.h"
#include "platform/runtime/Log.h"
#include "platform/services/AdUnitSettings.h"

using namespace qz;

TEST(AdUnitSettings, ValuesOfTheNetworksFormAreTakenAndOthersKeepTheDefault) {
    // A key of 86 characters is accepted, while the five characters of "short" below count as a
    // problem.
    const std::string key(86, 'k');
    struct Case {
        std::string json;
        std::string sdkKey, androidInter, iosInter;
        size_t problems;
    };
    // The expected Android defaults come from a fresh object, so the cases hold whatever units are
    // built in.
    const AdUnitSettings d;
    const Case cases[] = {
        {R"({"sdkKey": ")" + key +
             R"(", "android": {"interstitial": "0123456789abcdef"}, "ios": {"interstitial": "fedcba9876543210"}})",
         key, "0123456789abcdef", "fedcba9876543210", 0},
        {R"({"ios": {"interstitial": ""}})", "", d.android.interstitial, "", 0}, // empty is allowed for iOS
        {R"({"android": {"interstitial": ""}})", "", d.android.interstitial, "", 1}, // not for Android
        {R"({"android": {"interstitial": "0123456789ABCDEF"}})", "", d.android.interstitial, "", 1},
        {R"({"android": {"rewarded": "0123"}, "sdkKey": "short"})", "", d.android.interstitial, "", 2},
        {R"({"android": "0123456789abcdef"})", "", d.android.interstitial, "", 1},
        {R"("not an object")", "", d.android.interstitial, "", 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        AdUnitSettings s = AdUnitSettingsFromJson(*ParseJson(c.json, nullptr), {}, problems);
        EXPECT_EQ(s.sdkKey, c.sdkKey) << c.json;
        EXPECT_EQ(s.android.interstitial, c.androidInter) << c.json;
        EXPECT_EQ(s.ios.interstitial, c.iosInter) << c.json;
        EXPECT_EQ(s.android.rewarded, d.android.rewarded) << c.json;
        EXPECT_EQ(problems.size(), c.problems) << c.json;
    }
}

TEST(AdUnitSettings, AFileThatIsMissingOrNotJsonGivesTheDefaultsWithALine) {
    Log::SetEcho(false);
    test::TempDir dir;
    std::string path = dir.Path() + "/" + AdUnitSettings::kFileName;
    Log::Clear();
    EXPECT_EQ(LoadAdUnitSettings(path).android.interstitial, AdUnitSettings{}.android.interstitial);
    EXPECT_TRUE(Log::Contains(LogKind::Info, "no settings file"));

    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before it is loaded.
    std::ofstream(path) << "{ not json";
    Log::Clear();
    EXPECT_EQ(LoadAdUnitSettings(path).android.banner, AdUnitSettings{}.android.banner);
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "is not JSON"));

    // One good and one bad value in the same section: the banner is taken and mrec alone falls
    // back.
    std::ofstream(path, std::ios::trunc) << R"({"android": {"banner": "00000000000000bb", "mrec": "XYZ"}})";
    Log::Clear();
    AdUnitSettings s = LoadAdUnitSettings(path);
    EXPECT_EQ(s.android.banner, "00000000000000bb");
    EXPECT_EQ(s.android.mrec, AdUnitSettings{}.android.mrec);
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "\"mrec\" must be 16 lowercase hexadecimal digits"));
}

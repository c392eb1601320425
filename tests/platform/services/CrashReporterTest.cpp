/*
 * Checks how crash records left as JSON files become analytics events. ParseCrashRecord decides
 * whether a text is a record at all; SendPending goes through the reporter's folder, logs an
 * app_exception event for each record it can read and returns how many it sent.
 */
#include "platform/services/CrashReporter.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "platform/TempDir.h"
#include "platform/runtime/Log.h"
#include "platform/services/AnalyticsService.h"
#include "platform/storage/KeyValueStore.h"

namespace qz {
namespace {

TEST(CrashRecordText, OnlyACompleteRecordIsOne) {
    auto r = ParseCrashRecord(R"({"reason":"SIGSEGV","time":1797933600,"fatal":true})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->reason, "SIGSEGV");
    EXPECT_EQ(r->time, 1797933600);
    EXPECT_TRUE(r->fatal);
    // Together these show that all three fields are needed, that the reason is a non-empty string
    // and the time a number, and that fatal is a real boolean, so 1 does not pass for true.
    const char* notRecords[] = {
        "",
        "{}",
        R"({"reason":"SIGSEGV","time":1})",
        R"({"reason":"","time":1,"fatal":true})",
        R"({"reason":7,"time":1,"fatal":true})",
        R"({"reason":"x","time":"1","fatal":true})",
        R"({"reason":"x","time":1,"fatal":1})",
        R"(["SIGSEGV"])",
    };
    for (const char* text : notRecords)
        EXPECT_FALSE(ParseCrashRecord(text)) << text;
    EXPECT_FALSE(ParseCrashRecord(R"({"reason":")" + std::string(1001, 'x') + R"(","time":1,"fatal":true})"));
}

TEST(CrashReporterSend, EachRecordIsSentOnceAndWhatCannotBeReadIsRemovedWithALine) {
    Log::SetEcho(false);
    Log::Clear();
    test::TempDir dir;
    auto store = KeyValueStore::Open(dir.Path(), "quenzy", nullptr);
    ASSERT_TRUE(store);
    auto analytics = AnalyticsService::Open(store->Db(), nullptr);
    ASSERT_TRUE(analytics);
    CrashReporter crashes(dir.Path());
    std::string folder = crashes.Folder();
    // The record of time 2 is written before that of time 1, so the order of the events cannot
    // come from the order of writing.
    std::ofstream(folder + "/crash-2-1.json") << R"({"reason":"SIGABRT","time":2,"fatal":true})";
    std::ofstream(folder + "/crash-1-1.json") << R"({"reason":"std::logic_error: x","time":1,"fatal":false})";
    std::ofstream(folder + "/crash-3-1.json") << "half a rec";
    // A folder named like a record must be reported and must not stop the others from being sent.
    std::filesystem::create_directory(folder + "/crash-4-1.json");
    std::ofstream(folder + "/notes.txt") << "not a record";

    EXPECT_EQ(crashes.SendPending(*analytics), 2);
    std::vector<StoredEvent> events = analytics->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "app_exception");
    // Parameter 0 is the fatal flag as an integer, parameter 2 the reason.
    EXPECT_EQ(std::get<int64_t>(events[0].params[0].value), 0) << "the older one first, not fatal";
    EXPECT_EQ(std::get<std::string>(events[1].params[2].value), "SIGABRT");
    EXPECT_TRUE(Log::Contains(LogKind::Error, "Crash report sent: SIGABRT"));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "crash-3-1.json\" cannot be read"));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "crash-4-1.json\" cannot be read"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/notes.txt"));

    // A second pass sends nothing, so a record cannot be counted twice.
    EXPECT_EQ(crashes.SendPending(*analytics), 0);
    EXPECT_EQ(analytics->Events().size(), 2u);
}

} // namespace
} // namespace qz

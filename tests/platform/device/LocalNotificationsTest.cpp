#include "platform/device/LocalNotifications.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/TempDir.h"
#include "platform/device/DesktopNotifier.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"
#include "platform/storage/KeyValueStore.h"

namespace qz {
namespace {

int64_t At(const char* clock) {
    return *WallClock::Parse(clock);
}

LocalNotification Reminder(const char* title, const char* clock) {
    LocalNotification n;
    n.title = title;
    n.text = std::string(title) + " text";
    n.fireTime = At(clock);
    return n;
}

struct LocalNotificationsTest : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LocalNotifications> service;

    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Reopen();
        WallClock::Set(At("2026-12-22T10:00:00"));
    }
    void TearDown() override { WallClock::UseSystem(); }
    // As after the process ended: everything comes back from the database.
    void Reopen() {
        service.reset();
        engine.reset();
        store.reset();
        store = KeyValueStore::Open(dir.Path(), "quenzy", nullptr);
        ASSERT_TRUE(store);
        engine = std::make_unique<Engine>();
        service = LocalNotifications::Open(store->Db(), nullptr);
        ASSERT_TRUE(service);
        engine->AddSystem(service.get(), qz::SystemOrder::Notifications);
    }
    void Channel(const char* id) {
        NotificationChannel c;
        c.id = id;
        c.name = id;
        ASSERT_TRUE(service->RegisterChannel(c));
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const ScheduledNotification& s : service->Scheduled())
            titles.push_back(s.notification.title);
        return titles;
    }
};

TEST_F(LocalNotificationsTest, ScheduledNotificationsKeepTheirIdsAcrossRunsAndCancelOneOrAll) {
    EXPECT_EQ(service->Schedule(Reminder("early", "2026-12-22T12:00:00"), "games"), -1) << "no such channel";
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "no channel \"games\""));
    Channel("games");
    int late = service->Schedule(Reminder("late", "2026-12-23T12:00:00"), "games");
    int early = service->Schedule(Reminder("early", "2026-12-22T12:00:00"), "games");
    int middle = service->Schedule(Reminder("middle", "2026-12-22T20:00:00"), "games");
    EXPECT_GT(late, 0);
    EXPECT_NE(late, early);
    EXPECT_NE(early, middle);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"early", "middle", "late"}));
    std::string listing = service->FormatScheduled();
    EXPECT_EQ(listing.substr(0, listing.find('\n') + 1), "2026-12-22T12:00:00\tgames\tearly\tearly text\n");

    Reopen();
    service->Cancel(middle);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(service->Scheduled()[1].id, late);
    int next = service->Schedule(Reminder("next", "2026-12-24T12:00:00"), "games");
    EXPECT_GT(next, middle) << "an id is never given twice";
    service->CancelAll();
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_TRUE(service->HasChannel("games")) << "cancelling keeps the channel";
}

TEST_F(LocalNotificationsTest, DueNotificationsAreShownOnceAndThoseOfADeletedChannelNever) {
    Channel("games");
    Channel("other");
    service->Schedule(Reminder("soon", "2026-12-22T10:00:01"), "games");
    service->Schedule(Reminder("gone", "2026-12-22T10:00:01"), "other");
    service->Schedule(Reminder("later", "2026-12-22T11:00:00"), "games");
    service->DeleteChannel("other");
    for (int i = 0; i < 30; ++i)
        engine->RunFrame(1.0f / 60, false);
    EXPECT_TRUE(service->Shown().empty()) << "not yet due";
    for (int i = 0; i < 60; ++i)
        engine->RunFrame(1.0f / 60, false);
    ASSERT_EQ(service->Shown().size(), 1u);
    EXPECT_EQ(service->Shown()[0].notification.title, "soon");
    EXPECT_TRUE(Log::Contains(LogKind::Info, "Notification: soon: soon text"));
    EXPECT_TRUE(Log::Contains(LogKind::Warning, "\"gone\" not shown: its channel \"other\" is gone"));
    EXPECT_EQ(Titles(), std::vector<std::string>{"later"});
}

TEST_F(LocalNotificationsTest, ThoseThatFellDueWhileClosedAreTakenOffAsMissed) {
    Channel("games");
    service->Schedule(Reminder("yesterday", "2026-12-21T20:00:00"), "games");
    service->Schedule(Reminder("now", "2026-12-22T10:00:00"), "games");
    service->Schedule(Reminder("tonight", "2026-12-22T20:00:00"), "games");
    std::vector<ScheduledNotification> missed = service->TakeMissed(At("2026-12-22T10:00:00"));
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].notification.title, "yesterday");
    EXPECT_TRUE(Log::Contains(LogKind::Info,
                              "Missed notification (due 2026-12-21T20:00:00 while the game was closed)"));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"now", "tonight"}))
        << "one due this second is shown, not missed";
}

TEST_F(LocalNotificationsTest, WithoutADesktopServiceTheNotificationIsLoggedAndNothingWaits) {
    // A bus address that leads nowhere, and none to find in the runtime folder.
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string keep = saved ? saved : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir / "no-bus").c_str(), 1);
    {
        DesktopNotifier desktop(*engine, "Quenzy test");
        desktop.Show("Quenzy", "Come back");
        // Show only queues: the answer is counted in a later frame.
        EXPECT_EQ(desktop.Outstanding(), 1u);
        EXPECT_EQ(desktop.UnansweredCount(), 0);
        for (int i = 0; i < 400 && desktop.UnansweredCount() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            engine->RunFrame(1.0f / 60, false);
        }
        EXPECT_EQ(desktop.UnansweredCount(), 1);
        EXPECT_EQ(desktop.ShownCount(), 0);
        EXPECT_TRUE(Log::Contains(LogKind::Info, "No desktop notification service answered"));
    }
    if (saved)
        setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// A schedule replaced together is seen whole: another reader of the file has the old one until
// the changes end, then every new one at once.
TEST_F(LocalNotificationsTest, ChangesWrittenTogetherLandAsOne) {
    Channel("games");
    service->Schedule(Reminder("old", "2026-12-23T12:00:00"), "games");
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store->Path().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto seen = [reader] {
        std::vector<std::string> titles;
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(reader, "SELECT title FROM scheduled_notifications ORDER BY fire_time", -1, &q,
                           nullptr);
        while (sqlite3_step(q) == SQLITE_ROW)
            titles.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        return titles;
    };
    std::vector<std::string> midway;
    service->WriteTogether([&] {
        service->CancelAll();
        service->Schedule(Reminder("noon", "2026-12-24T12:00:00"), "games");
        service->Schedule(Reminder("evening", "2026-12-24T20:00:00"), "games");
        midway = seen();
    });
    EXPECT_EQ(midway, (std::vector<std::string>{"old"})) << "nothing shows before the changes end";
    EXPECT_EQ(seen(), (std::vector<std::string>{"noon", "evening"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"noon", "evening"}));
    sqlite3_close(reader);

    // Nested in a write already open, the changes land with it.
    service->WriteTogether([&] {
        service->WriteTogether([&] { service->Schedule(Reminder("inner", "2026-12-25T12:00:00"), "games"); });
        service->Cancel(service->Scheduled().front().id);
    });
    EXPECT_EQ(Titles(), (std::vector<std::string>{"evening", "inner"}));
}

} // namespace
} // namespace qz

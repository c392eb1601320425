#pragma once
// The device's local-notification service. Channels and scheduled notifications are kept in the
// game's database, so they outlive the process as the system's would; each scheduled notification
// has the id the service gave it. A notification that falls due while the game runs is shown
// (through the system's notifications, the desktop's or the browser's, when there are any, else
// only logged), and several that fall due at once (a clock that jumped ahead) show as one, the
// latest; one that fell
// due while the game was closed is listed as missed when the next run starts. A notification
// whose channel was deleted is not shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/storage/SqlStatement.h"

struct sqlite3;

namespace qz {

class SystemNotifier;

enum class NotificationImportance { None, Low, Default, High };
enum class LockScreenVisibility { Secret, Private, Public };
enum class NotificationStyle { None, BigText };

struct NotificationChannel {
    std::string id;
    std::string name; // shown to the user
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon; // resource names of the application package
    std::string largeIcon;
    NotificationStyle style = NotificationStyle::None;
    bool showTimestamp = false;
    int64_t fireTime = 0; // local wall-clock s
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

class LocalNotifications : public FrameSystem {
public:
    static constexpr size_t kMaxScheduled = 500; // the system's own limit per app

    // Makes its tables in `db` (owned by the caller, which must outlive the service). Null with
    // `error` set when the database refuses.
    static std::unique_ptr<LocalNotifications> Open(sqlite3* db, std::string* error);
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    // Where due notifications are shown beside the log (not owned, may be null), and the file of
    // an icon resource there (empty when there is none).
    using IconFile = std::function<std::string(const std::string& resource)>;
    void UseNotifier(SystemNotifier* notifier, IconFile iconFile = {}) {
        notifier_ = notifier;
        iconFile_ = std::move(iconFile);
    }

    // Registers a channel; registering an id again changes nothing. False when it cannot be kept.
    bool RegisterChannel(const NotificationChannel& channel);
    bool HasChannel(const std::string& id) const;
    // Deletes the channel; its scheduled notifications stay but are not shown.
    void DeleteChannel(const std::string& id);
    // Schedules `notification` on `channelId`; the id the service gave it, or -1 (with a log line)
    // when the channel is not registered, the schedule is full or it cannot be kept.
    int Schedule(const LocalNotification& notification, const std::string& channelId);
    void Cancel(int id);
    void CancelAll();
    // Runs `changes` (channels, schedules, cancels) as one write to the database: all of them
    // land or none (a run cut short keeps the schedule it had), with one sync to the disk rather
    // than one for each. Nothing else may write to the database meanwhile.
    void WriteTogether(const std::function<void()>& changes);

    // What is scheduled, by fire time, then id.
    std::vector<ScheduledNotification> Scheduled() const;
    // One line per scheduled notification: fire time (YYYY-MM-DDTHH:MM:SS), channel, title and
    // body, separated by tabs.
    std::string FormatScheduled() const;

    // The start of a run: those that fell due while the game was closed (before `now`) are taken
    // off the schedule and logged as missed. Returns them.
    std::vector<ScheduledNotification> TakeMissed(int64_t now);
    // Shown during this run, oldest first.
    const std::vector<ScheduledNotification>& Shown() const { return shown_; }

    // Shows what fell due.
    void PollEvents() override;

private:
    explicit LocalNotifications(sqlite3* db) : db_(db) {}
    bool Prepare(std::string* error);
    std::vector<ScheduledNotification> DueBy(int64_t time) const;
    void Remove(int id);
    void RefreshNextDue();

    sqlite3* db_ = nullptr;
    SystemNotifier* notifier_ = nullptr;
    IconFile iconFile_;
    int64_t nextDue_ = INT64_MAX; // local s of the earliest scheduled fire time
    std::vector<ScheduledNotification> shown_;
    SqlStatement insertChannel_;
    mutable SqlStatement hasChannel_;
    SqlStatement deleteChannel_;
    SqlStatement insert_;
    SqlStatement delete_;
    SqlStatement deleteAll_;
    mutable SqlStatement count_;
    mutable SqlStatement selectAll_;
    mutable SqlStatement selectDue_;
    mutable SqlStatement selectNextDue_;
};

} // namespace qz

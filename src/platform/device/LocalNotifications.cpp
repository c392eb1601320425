#include "platform/device/LocalNotifications.h"

#include <sqlite3.h>

#include "platform/device/SystemNotifier.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WallClock.h"

namespace qz {
namespace {

constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS notification_channels ("
    " id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, description TEXT NOT NULL,"
    " importance INTEGER NOT NULL, bypass_dnd INTEGER NOT NULL, badge INTEGER NOT NULL,"
    " lights INTEGER NOT NULL, vibration INTEGER NOT NULL, lock_screen INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS scheduled_notifications ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL,"
    " small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, style INTEGER NOT NULL,"
    " show_timestamp INTEGER NOT NULL, fire_time INTEGER NOT NULL);";

constexpr const char* kColumns =
    "id, channel, title, body, small_icon, large_icon, style, show_timestamp, fire_time";

ScheduledNotification ReadRow(const SqlStatement& s) {
    ScheduledNotification n;
    n.id = int(s.ColumnInt(0));
    n.channel = s.ColumnText(1);
    n.notification.title = s.ColumnText(2);
    n.notification.text = s.ColumnText(3);
    n.notification.smallIcon = s.ColumnText(4);
    n.notification.largeIcon = s.ColumnText(5);
    n.notification.style = s.ColumnInt(6) == 1 ? NotificationStyle::BigText : NotificationStyle::None;
    n.notification.showTimestamp = s.ColumnInt(7) != 0;
    n.notification.fireTime = s.ColumnInt(8);
    return n;
}

// Tabs and line breaks inside a text would break the one-line listing; the other control
// characters of a stored text are shown escaped.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return Log::Printable(text);
}

} // namespace

std::unique_ptr<LocalNotifications> LocalNotifications::Open(sqlite3* db, std::string* error) {
    auto refuse = [error](std::string text) {
        Log::Error(text);
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (!db) return refuse("Notifications: no database to keep them in");
    char* message = nullptr;
    if (sqlite3_exec(db, kSchemaSql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return refuse("Notifications: cannot make their tables: " + why);
    }
    std::unique_ptr<LocalNotifications> service(new LocalNotifications(db));
    std::string why;
    if (!service->Prepare(&why)) return refuse("Notifications: cannot use their tables: " + why);
    service->RefreshNextDue();
    return service;
}

bool LocalNotifications::Prepare(std::string* error) {
    std::string select = std::string("SELECT ") + kColumns + " FROM scheduled_notifications ";
    return insertChannel_.Prepare(db_,
                                  "INSERT OR IGNORE INTO notification_channels (id, name, description, "
                                  "importance, bypass_dnd, badge, lights, vibration, lock_screen) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                                  error) &&
           hasChannel_.Prepare(db_, "SELECT 1 FROM notification_channels WHERE id = ?1", error) &&
           deleteChannel_.Prepare(db_, "DELETE FROM notification_channels WHERE id = ?1", error) &&
           insert_.Prepare(db_,
                           "INSERT INTO scheduled_notifications (channel, title, body, small_icon, "
                           "large_icon, style, show_timestamp, fire_time) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                           error) &&
           delete_.Prepare(db_, "DELETE FROM scheduled_notifications WHERE id = ?1", error) &&
           deleteAll_.Prepare(db_, "DELETE FROM scheduled_notifications", error) &&
           count_.Prepare(db_, "SELECT COUNT(*) FROM scheduled_notifications", error) &&
           selectAll_.Prepare(db_, select + "ORDER BY fire_time, id", error) &&
           selectDue_.Prepare(db_, select + "WHERE fire_time <= ?1 ORDER BY fire_time, id", error) &&
           selectNextDue_.Prepare(db_, "SELECT MIN(fire_time) FROM scheduled_notifications", error);
}

bool LocalNotifications::RegisterChannel(const NotificationChannel& c) {
    insertChannel_.Bind(1, c.id);
    insertChannel_.Bind(2, c.name);
    insertChannel_.Bind(3, c.description);
    insertChannel_.Bind(4, int64_t(c.importance));
    insertChannel_.Bind(5, int64_t(c.canBypassDnd));
    insertChannel_.Bind(6, int64_t(c.canShowBadge));
    insertChannel_.Bind(7, int64_t(c.enableLights));
    insertChannel_.Bind(8, int64_t(c.enableVibration));
    insertChannel_.Bind(9, int64_t(c.lockScreenVisibility));
    insertChannel_.Step();
    bool ok = !insertChannel_.Failed();
    if (!ok)
        Log::Error("Notifications: cannot keep the channel \"{}\": {}", c.id, insertChannel_.ErrorMessage());
    insertChannel_.Reset();
    return ok;
}

bool LocalNotifications::HasChannel(const std::string& id) const {
    hasChannel_.Bind(1, id);
    bool found = hasChannel_.Step();
    if (hasChannel_.Failed())
        Log::Error("Notifications: cannot read the channels: {}", hasChannel_.ErrorMessage());
    hasChannel_.Reset();
    return found;
}

void LocalNotifications::DeleteChannel(const std::string& id) {
    deleteChannel_.Bind(1, id);
    deleteChannel_.Step();
    if (deleteChannel_.Failed())
        Log::Error("Notifications: cannot delete the channel \"{}\": {}", id, deleteChannel_.ErrorMessage());
    deleteChannel_.Reset();
}

int LocalNotifications::Schedule(const LocalNotification& n, const std::string& channelId) {
    if (!HasChannel(channelId)) {
        Log::Warning("Notifications: \"{}\" not scheduled: no channel \"{}\"", n.title, channelId);
        return -1;
    }
    int64_t count = 0;
    if (count_.Step()) count = count_.ColumnInt(0);
    count_.Reset();
    if (size_t(count) >= kMaxScheduled) {
        Log::Warning("Notifications: \"{}\" not scheduled: {} are scheduled already", n.title, kMaxScheduled);
        return -1;
    }
    insert_.Bind(1, channelId);
    insert_.Bind(2, n.title);
    insert_.Bind(3, n.text);
    insert_.Bind(4, n.smallIcon);
    insert_.Bind(5, n.largeIcon);
    insert_.Bind(6, int64_t(n.style == NotificationStyle::BigText ? 1 : 0));
    insert_.Bind(7, int64_t(n.showTimestamp));
    insert_.Bind(8, n.fireTime);
    insert_.Step();
    int id = -1;
    if (insert_.Failed())
        Log::Error("Notifications: cannot keep \"{}\": {}", n.title, insert_.ErrorMessage());
    else
        id = int(sqlite3_last_insert_rowid(db_));
    insert_.Reset();
    if (id >= 0 && n.fireTime < nextDue_) nextDue_ = n.fireTime;
    return id;
}

void LocalNotifications::Remove(int id) {
    delete_.Bind(1, int64_t(id));
    delete_.Step();
    if (delete_.Failed()) Log::Error("Notifications: cannot cancel #{}: {}", id, delete_.ErrorMessage());
    delete_.Reset();
}

void LocalNotifications::Cancel(int id) {
    Remove(id);
    RefreshNextDue();
}

void LocalNotifications::CancelAll() {
    deleteAll_.Step();
    if (deleteAll_.Failed()) Log::Error("Notifications: cannot cancel them: {}", deleteAll_.ErrorMessage());
    deleteAll_.Reset();
    nextDue_ = INT64_MAX;
}

void LocalNotifications::WriteTogether(const std::function<void()>& changes) {
    // Inside a write already open, the changes land with it.
    if (!sqlite3_get_autocommit(db_)) return changes();
    char* why = nullptr;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, &why) != SQLITE_OK) {
        Log::Warning("Notifications: the changes are written one by one: {}", why ? why : "?");
        sqlite3_free(why);
        return changes();
    }
    changes();
    if (sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, &why) == SQLITE_OK) return;
    Log::Error("Notifications: the changes could not be kept, the schedule stays as it was: {}",
               why ? why : "?");
    sqlite3_free(why);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    RefreshNextDue();
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() const {
    std::vector<ScheduledNotification> out;
    while (selectAll_.Step())
        out.push_back(ReadRow(selectAll_));
    if (selectAll_.Failed()) Log::Error("Notifications: cannot read them: {}", selectAll_.ErrorMessage());
    selectAll_.Reset();
    return out;
}

std::string LocalNotifications::FormatScheduled() const {
    std::string text;
    for (const ScheduledNotification& s : Scheduled())
        text += WallClock::Format(s.notification.fireTime) + "\t" + OneLine(s.channel) + "\t" +
                OneLine(s.notification.title) + "\t" + OneLine(s.notification.text) + "\n";
    return text;
}

std::vector<ScheduledNotification> LocalNotifications::DueBy(int64_t time) const {
    std::vector<ScheduledNotification> out;
    selectDue_.Bind(1, time);
    while (selectDue_.Step())
        out.push_back(ReadRow(selectDue_));
    if (selectDue_.Failed()) Log::Error("Notifications: cannot read them: {}", selectDue_.ErrorMessage());
    selectDue_.Reset();
    return out;
}

void LocalNotifications::RefreshNextDue() {
    nextDue_ = INT64_MAX;
    if (selectNextDue_.Step() && selectNextDue_.ColumnType(0) == SQLITE_INTEGER)
        nextDue_ = selectNextDue_.ColumnInt(0);
    selectNextDue_.Reset();
}

std::vector<ScheduledNotification> LocalNotifications::TakeMissed(int64_t now) {
    std::vector<ScheduledNotification> missed = DueBy(now - 1);
    for (const ScheduledNotification& m : missed) {
        Log::Info("Missed notification (due {} while the game was closed): {}: {}",
                  WallClock::Format(m.notification.fireTime), m.notification.title, m.notification.text);
        Remove(m.id);
    }
    RefreshNextDue();
    return missed;
}

void LocalNotifications::PollEvents() {
    int64_t now = WallClock::LocalSeconds();
    if (now < nextDue_) return;
    // Several falling due at once (a clock that jumped ahead) show as one, the latest: a pile of
    // the same reminder is noise.
    std::vector<ScheduledNotification> showable;
    for (ScheduledNotification& due : DueBy(now)) {
        Remove(due.id);
        if (HasChannel(due.channel))
            showable.push_back(std::move(due));
        else
            Log::Warning("Notifications: \"{}\" not shown: its channel \"{}\" is gone",
                         due.notification.title, due.channel);
    }
    RefreshNextDue();
    if (showable.empty()) return;
    for (size_t i = 0; i + 1 < showable.size(); ++i)
        Log::Info("Notification due {} folded into the latest one due with it: {}",
                  WallClock::Format(showable[i].notification.fireTime), showable[i].notification.text);
    ScheduledNotification& shown = showable.back();
    Log::Info("Notification: {}: {}", shown.notification.title, shown.notification.text);
    if (notifier_)
        notifier_->Show(shown.notification.title, shown.notification.text,
                        iconFile_ ? iconFile_(shown.notification.largeIcon) : std::string());
    shown_.push_back(std::move(shown));
}

} // namespace qz

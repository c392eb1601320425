#include "platform/device/DesktopNotifier.h"

#include <cstdlib>
#include <filesystem>

#include <gio/gio.h>
#include <libnotify/notify.h>

#include "platform/runtime/Log.h"
#include "platform/runtime/RunTimeLibrary.h"

namespace qz {
namespace {

// How long the worker waits for the bus to say whether a notification service is there, ms.
constexpr int kProbeTimeoutMs = 1000;

// The session bus's address when one is there to ask; empty otherwise. Asking GLib for the session
// bus without one would start a bus of its own.
std::string SessionBusAddress() {
    // The variable wins when it is set and not empty; otherwise the usual socket in the runtime
    // directory is tried, and only if it exists as a socket. Deliver uses the result just to see
    // whether there is a bus.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::string socket = std::string(runtime) + "/bus";
        std::error_code ec;
        if (std::filesystem::is_socket(socket, ec)) return "unix:path=" + socket;
    }
    return {};
}

// The calls of libnotify and of the GLib beneath it that a notification takes. The library is
// opened by the worker at the first notification: with GIO and the picture loader it brings about
// ten libraries that a start would otherwise resolve and that most runs never use.
struct NotifyCalls {
    decltype(&g_bus_get_sync) busGetSync;
    decltype(&g_dbus_connection_call_sync) connectionCallSync;
    decltype(&g_variant_new) variantNew;
    decltype(&g_variant_get) variantGet;
    decltype(&g_variant_unref) variantUnref;
    decltype(&g_object_unref) objectUnref;
    decltype(&g_clear_error) clearError;
    decltype(&notify_is_initted) isInitted;
    decltype(&notify_init) init;
    decltype(&notify_uninit) uninit;
    decltype(&notify_notification_new) notificationNew;
    decltype(&notify_notification_show) notificationShow;
};

constexpr const char* kNotifyLibrary = "libnotify.so.4";

// Null, with `error` set, when the library cannot be opened. Kept open for the run: GLib keeps
// threads and types of its own once started.
const NotifyCalls* Notify(std::string& error) {
    struct Loaded {
        NotifyCalls calls{};
        std::string error;
    };
    static const Loaded loaded = [] {
        Loaded l;
        void* library = OpenRunTimeLibrary(kNotifyLibrary, kNotifyLibrary, l.error);
        if (!library) return l;
        NotifyCalls& c = l.calls;
        // The GLib calls come from the libraries libnotify itself stands on.
        const bool ok = TakeRunTimeCall(library, "g_bus_get_sync", c.busGetSync) &&
                        TakeRunTimeCall(library, "g_dbus_connection_call_sync", c.connectionCallSync) &&
                        TakeRunTimeCall(library, "g_variant_new", c.variantNew) &&
                        TakeRunTimeCall(library, "g_variant_get", c.variantGet) &&
                        TakeRunTimeCall(library, "g_variant_unref", c.variantUnref) &&
                        TakeRunTimeCall(library, "g_object_unref", c.objectUnref) &&
                        TakeRunTimeCall(library, "g_clear_error", c.clearError) &&
                        TakeRunTimeCall(library, "notify_is_initted", c.isInitted) &&
                        TakeRunTimeCall(library, "notify_init", c.init) &&
                        TakeRunTimeCall(library, "notify_uninit", c.uninit) &&
                        TakeRunTimeCall(library, "notify_notification_new", c.notificationNew) &&
                        TakeRunTimeCall(library, "notify_notification_show", c.notificationShow);
        if (!ok) l.error = std::string(kNotifyLibrary) + " lacks a call the game needs";
        return l;
    }();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

} // namespace

DesktopNotifier::DesktopNotifier(Engine& engine, std::string appName)
    : engine_(engine), appName_(std::move(appName)) {
    engine_.AddSystem(this, SystemOrder::SystemNotifier);
}

DesktopNotifier::~DesktopNotifier() {
    // Leaving the engine first means no further PollEvents. Requests still queued are dropped, but
    // join waits for a delivery already under way.
    engine_.RemoveSystem(this);
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
        requests_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void DesktopNotifier::Show(const std::string& title, const std::string& body, const std::string& iconFile) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({title, body, iconFile});
        ++outstanding_;
        // The thread starts with the first request, so a game that shows nothing never has one. It
        // waits for the mutex until this block ends.
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

// A request counts until PollEvents has taken its outcome, not just until it was delivered.
size_t DesktopNotifier::Outstanding() const {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

void DesktopNotifier::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !requests_.empty(); });
        if (stop_) break;
        Request request = std::move(requests_.front());
        requests_.pop_front();
        lock.unlock();
        Outcome outcome = Deliver(request);
        lock.lock();
        outcomes_.push_back(std::move(outcome));
    }
    lock.unlock();
    std::string unused;
    if (const NotifyCalls* n = delivered_ ? Notify(unused) : nullptr; n && n->isInitted()) n->uninit();
}

DesktopNotifier::Outcome DesktopNotifier::Deliver(const Request& request) {
    std::string address = SessionBusAddress();
    if (address.empty()) return {request.title, false, "there is no session bus"};
    std::string why;
    const NotifyCalls* notify = Notify(why);
    if (!notify) return {request.title, false, why};
    delivered_ = true;

    GError* error = nullptr;
    GDBusConnection* bus = notify->busGetSync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        why = error ? error->message : "the session bus cannot be reached";
        notify->clearError(&error);
        return {request.title, false, why};
    }
    // A type string is the type itself (what G_VARIANT_TYPE checks and casts).
    GVariant* reply = notify->connectionCallSync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                 "org.freedesktop.DBus", "NameHasOwner",
                                                 notify->variantNew("(s)", "org.freedesktop.Notifications"),
                                                 reinterpret_cast<const GVariantType*>("(b)"),
                                                 G_DBUS_CALL_FLAGS_NONE, kProbeTimeoutMs, nullptr, &error);
    notify->objectUnref(bus);
    gboolean owned = false;
    if (reply) {
        notify->variantGet(reply, "(b)", &owned);
        notify->variantUnref(reply);
    }
    if (!owned) {
        why = error ? error->message : "no notification service is running";
        notify->clearError(&error);
        return {request.title, false, why};
    }

    if (!notify->isInitted() && !notify->init(appName_.c_str()))
        return {request.title, false, "the notification library cannot start"};
    NotifyNotification* n =
        notify->notificationNew(request.title.c_str(), request.body.c_str(),
                                request.iconFile.empty() ? nullptr : request.iconFile.c_str());
    bool shown = notify->notificationShow(n, &error);
    why = shown ? "" : (error ? error->message : "the service refused it");
    notify->clearError(&error);
    notify->objectUnref(n);
    return {request.title, shown, why};
}

// Takes all finished outcomes in one swap and logs them after the lock is released, so the worker
// is not held up by logging. With 3 outstanding and 2 finished, 1 remains.
void DesktopNotifier::PollEvents() {
    std::vector<Outcome> outcomes;
    {
        std::lock_guard lock(mutex_);
        if (outcomes_.empty()) return;
        outcomes.swap(outcomes_);
        outstanding_ -= outcomes.size();
    }
    for (const Outcome& o : outcomes) {
        if (o.shown) {
            ++shown_;
            Log::Info("Notification \"{}\" shown on the desktop", o.title);
        } else {
            ++unanswered_;
            Log::Info("No desktop notification service answered ({}); \"{}\" is only in the log", o.why,
                      o.title);
        }
    }
}

} // namespace qz

/*
 * Sends due notifications to the desktop's notification service as D-Bus method calls and picks up
 * the replies without blocking. Schedule only fills the schedule; Tick takes what is due, connects
 * the first time something is, and Send leaves a pending call for each. ReadAnswers turns a reply
 * into the id the channel is shown under, which a later Send uses to replace the notification and
 * Cancel uses to close it. A failure goes through GiveUp, whose unavailable_ flag stops Tick,
 * Connect and Close from then on.
 */
#include "platform/service_backends/dbus_notifications.hpp"

#include <dbus/dbus.h>

#include <algorithm>

#include "platform/core/log.hpp"

namespace hm {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kDefaultExpiry = -1;  // the service's own

// One text hint of the call's a{sv}.
void AppendHint(DBusMessageIter& hints, const char* key, int type, const void* value) {
    // A variant is opened with the signature of its content as a string. For a basic type that is
    // the type code alone, so DBUS_TYPE_BYTE becomes "y".
    const char signature[2] = {static_cast<char>(type), '\0'};
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    // libdbus takes a pointer to the value, so for a string hint the caller passes the address of
    // its char pointer.
    dbus_message_iter_append_basic(&variant, type, value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&hints, &entry);
}

}  // namespace

DbusNotifications::DbusNotifications(std::string busAddress) : busAddress_(std::move(busAddress)) {}

// Pending calls are cancelled before their references are dropped. The flush sends what is still
// queued, such as a last CloseNotification, and a private connection has to be closed before its
// last reference goes.
DbusNotifications::~DbusNotifications() {
    for (Pending& p : pending_) {
        dbus_pending_call_cancel(p.call);
        dbus_pending_call_unref(p.call);
    }
    if (connection_) {
        dbus_connection_flush(connection_);
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
}

void DbusNotifications::RegisterChannel(const NotificationChannel& channel) { channels_[channel.id] = channel; }

void DbusNotifications::Schedule(const ScheduledNotification& notification, Clock::time_point now) {
    schedule_.Set(notification, now);
}

// Covers the three places a channel's notification can be: in the schedule, sent but unanswered,
// or on screen. One still unanswered has no id to close yet, so it is only marked, and ReadAnswers
// closes it when the id arrives.
void DbusNotifications::Cancel(const std::string& channelId) {
    schedule_.Remove(channelId);
    for (Pending& p : pending_)
        if (p.channelId == channelId) p.cancelled = true;
    auto shown = shownIds_.find(channelId);
    if (shown == shownIds_.end()) return;
    const unsigned id = shown->second;
    shownIds_.erase(shown);
    Close(id);
}

void DbusNotifications::Close(unsigned shownId) {
    if (!connection_ || unavailable_) return;
    const dbus_uint32_t id = shownId;
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification");
    if (!call) return;
    dbus_message_append_args(call, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_message_set_no_reply(call, TRUE);
    dbus_connection_send(connection_, call, nullptr);
    dbus_connection_flush(connection_);
    dbus_message_unref(call);
}

bool DbusNotifications::Connect() {
    if (connection_) return true;
    if (unavailable_) return false;
    DBusError error;
    dbus_error_init(&error);
    if (busAddress_.empty()) {
        connection_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    } else {
        connection_ = dbus_connection_open_private(busAddress_.c_str(), &error);
        // A connection opened by address must register with the bus before it sends other calls;
        // dbus_bus_get_private does this itself.
        if (connection_ && !dbus_bus_register(connection_, &error)) {
            dbus_connection_close(connection_);
            dbus_connection_unref(connection_);
            connection_ = nullptr;
        }
    }
    if (!connection_) {
        GiveUp(std::string("no session bus (") + (error.message ? error.message : "unknown reason") + ")");
        dbus_error_free(&error);
        return false;
    }
    // A bus that goes away must not end the game.
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    return true;
}

void DbusNotifications::GiveUp(const std::string& why) {
    if (unavailable_) return;
    unavailable_ = true;
    Log::Warning("notifications: " + why + "; the game goes on without notifications");
}

// Importance 2 and below gives urgency 0, 3 gives 1, and 4 and above gives 2. A channel that was
// never registered counts as 3, so it is sent as normal.
unsigned char DbusNotifications::UrgencyOf(const std::string& channelId) const {
    auto channel = channels_.find(channelId);
    const int importance = channel == channels_.end() ? 3 : channel->second.importance;
    if (importance <= 2) return 0;  // low
    if (importance >= 4) return 2;  // critical
    return 1;                       // normal
}

void DbusNotifications::Send(const ScheduledNotification& notification, Clock::time_point now) {
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (!call) return;
    const char* appName = kAppName;
    auto shown = shownIds_.find(notification.channelId);
    // A repeat replaces the copy still on screen instead of piling up another.
    const dbus_uint32_t replaces = shown == shownIds_.end() ? 0 : shown->second;
    const char* icon = "";
    const char* summary = notification.title.c_str();
    const char* body = notification.text.c_str();
    const dbus_int32_t expiry = kDefaultExpiry;

    // The arguments must follow Notify's signature, susssasa{sv}i, in this order. The actions
    // array is empty but still has to be there, and a replaces id of 0 asks for a new
    // notification.
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &actions);
    dbus_message_iter_close_container(&args, &actions);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    const unsigned char urgency = UrgencyOf(notification.channelId);
    AppendHint(hints, "urgency", DBUS_TYPE_BYTE, &urgency);
    const char* channel = notification.channelId.c_str();
    AppendHint(hints, "x-harrowmark-channel", DBUS_TYPE_STRING, &channel);
    dbus_message_iter_close_container(&args, &hints);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expiry);

    DBusPendingCall* pending = nullptr;
    const int timeoutMs = static_cast<int>(std::chrono::milliseconds(kAnswerTimeout).count());
    // The send can report success and still leave pending null when the connection is already
    // closed, so both are tested.
    if (dbus_connection_send_with_reply(connection_, call, &pending, timeoutMs) && pending) {
        pending_.push_back({pending, notification.channelId, now});
        dbus_connection_flush(connection_);
    } else {
        GiveUp("the session bus refused the notification");
    }
    dbus_message_unref(call);
}

void DbusNotifications::ReadAnswers(Clock::time_point now) {
    // The zero timeout moves only the bytes that are ready, so the frame does not wait. The
    // dispatch loop then hands each reply read to its pending call.
    dbus_connection_read_write(connection_, 0);
    while (dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!dbus_pending_call_get_completed(it->call)) {
            // With the limit of 5 seconds, a call sent at second 10 is kept at 14 and dropped at
            // 15. GiveUp does not leave the loop, so the calls after it are still handled in this
            // pass.
            if (now - it->sent < kAnswerTimeout) {
                ++it;
                continue;
            }
            dbus_pending_call_cancel(it->call);
            dbus_pending_call_unref(it->call);
            it = pending_.erase(it);
            GiveUp("no notification service answered on the session bus");
            continue;
        }
        // Stealing passes ownership of the reply to this function, which releases it below along
        // with the call.
        DBusMessage* reply = dbus_pending_call_steal_reply(it->call);
        dbus_uint32_t id = 0;
        if (reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
            dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
            ++delivered_;
            if (it->cancelled) Close(id);
            else shownIds_[it->channelId] = id;
        } else {
            const char* name = reply ? dbus_message_get_error_name(reply) : nullptr;
            GiveUp(std::string("no notification service answers on the session bus (") + (name ? name : "no reply") +
                   ")");
        }
        if (reply) dbus_message_unref(reply);
        dbus_pending_call_unref(it->call);
        it = pending_.erase(it);
    }
}

void DbusNotifications::Tick(Clock::time_point now) {
    if (unavailable_) return;
    const std::vector<ScheduledNotification> due = schedule_.TakeDue(now);
    if (!due.empty() && Connect())
        for (const ScheduledNotification& notification : due) Send(notification, now);
    // unavailable_ is read again because Connect or Send may have given up earlier in this same
    // tick.
    if (connection_ && !unavailable_ && !pending_.empty()) ReadAnswers(now);
}

}  // namespace hm

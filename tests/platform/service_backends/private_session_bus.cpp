/*
 * Runs a dbus-daemon as a child process and plays the notification service on its bus. The bus
 * constructor writes a configuration file, forks the daemon and blocks until the address arrives
 * through a pipe; its destructor stops the child and then deletes the file. The fake server
 * connects to that address but has no thread of its own: calls are answered only while ServeUntil
 * runs, which passes each message to Handle, and Handle fills the public lists that tests inspect.
 * Failures are kept as state, in problem_ and serving_, and not thrown.
 */
#include "platform/service_backends/private_session_bus.hpp"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace hm::testing {
namespace {

constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
// With tmpdir the daemon picks its own socket name, so parallel test processes do not collide;
// that is why the address has to be read back from it.
constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Steps past the argument whatever its type, so the caller stays aligned with the signature;
// anything but a string reads as empty. The text belongs to the message, and the returned string
// is a copy that outlives it.
std::string ReadString(DBusMessageIter& it) {
    const char* text = "";
    if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(&it, &text);
    dbus_message_iter_next(&it);
    return text;
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    if (access(kDaemon, X_OK) != 0) {
        problem_ = std::string("no ") + kDaemon + " on this machine";
        return;
    }
    char pattern[] = "/tmp/harrowmark-bus-XXXXXX";
    const int configFile = mkstemp(pattern);
    if (configFile < 0) {
        problem_ = "cannot write the bus configuration";
        return;
    }
    close(configFile);
    // Stored before the later steps can return early, so the destructor removes the file in those
    // cases too.
    configPath_ = pattern;
    std::ofstream(configPath_) << kConfig;

    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        problem_ = "cannot make a pipe";
        return;
    }
    // If fork fails, daemon_ is -1: the read below meets the end of the pipe at once, problem_ is
    // set, and the destructor has no child to stop.
    daemon_ = fork();
    if (daemon_ == 0) {
        close(pipeFds[0]);
        const std::string config = "--config-file=" + configPath_;
        // The daemon inherits the write end of the pipe across exec and prints its address to that
        // descriptor number. With --nofork it keeps the process id that the destructor signals.
        const std::string print = "--print-address=" + std::to_string(pipeFds[1]);
        execl(kDaemon, kDaemon, config.c_str(), "--nofork", "--nopidfile", print.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit leaves the parent's exit handlers and buffered
        // output alone.
        _exit(127);
    }
    // The parent must drop its own write end, or a daemon that dies without printing would leave
    // the read below waiting forever.
    close(pipeFds[1]);
    std::string line;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
    close(pipeFds[0]);
    if (line.empty()) problem_ = "dbus-daemon printed no address";
    address_ = line;
}

PrivateSessionBus::~PrivateSessionBus() {
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        // Reaps the child, so no zombie is left and the daemon has ended before its configuration
        // goes.
        waitpid(daemon_, nullptr, 0);
    }
    if (!configPath_.empty()) std::filesystem::remove(configPath_);
}

FakeNotificationServer::FakeNotificationServer(const std::string& busAddress) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other code in this process that opens the same
    // address, and it may be closed by its owner.
    connection_ = dbus_connection_open_private(busAddress.c_str(), &error);
    if (connection_ && dbus_bus_register(connection_, &error)) {
        dbus_connection_set_exit_on_disconnect(connection_, FALSE);
        // Without queueing, a name that is already taken fails at once instead of leaving the
        // server waiting in line.
        serving_ = dbus_bus_request_name(connection_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                         &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    dbus_error_free(&error);
}

FakeNotificationServer::~FakeNotificationServer() {
    if (!connection_) return;
    // libdbus requires a private connection to be closed before its last reference is dropped.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

// The condition is tested before the clock and the connection, so one that already holds succeeds
// even with no connection. Waits last at most 10 ms, so the condition is looked at again soon.
bool FakeNotificationServer::ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end || !connection_) return false;
        dbus_connection_read_write(connection_, 10);
        // One read can bring several messages, so the queue is drained; a popped message belongs
        // to this loop.
        while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
            Handle(message);
            dbus_message_unref(message);
        }
    }
    return true;
}

void FakeNotificationServer::Handle(DBusMessage* message) {
    if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
        ReceivedNotification n;
        DBusMessageIter it;
        dbus_message_iter_init(message, &it);
        // Arguments are taken strictly in signature order, so the unused icon and actions still
        // have to be stepped over.
        n.appName = ReadString(it);
        dbus_uint32_t replaces = 0;
        dbus_message_iter_get_basic(&it, &replaces);
        n.replacesId = replaces;
        dbus_message_iter_next(&it);
        ReadString(it);  // icon
        n.summary = ReadString(it);
        n.body = ReadString(it);
        dbus_message_iter_next(&it);  // actions
        DBusMessageIter hints;
        dbus_message_iter_recurse(&it, &hints);
        while (dbus_message_iter_get_arg_type(&hints) == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter entry, variant;
            dbus_message_iter_recurse(&hints, &entry);
            const std::string key = ReadString(entry);
            // Reading the key moved the entry on to its variant. A byte of 2 is recorded as "2",
            // and a value that is neither byte nor string as an empty text.
            dbus_message_iter_recurse(&entry, &variant);
            if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BYTE) {
                unsigned char b = 0;
                dbus_message_iter_get_basic(&variant, &b);
                n.hints[key] = std::to_string(b);
            } else {
                n.hints[key] = ReadString(variant);
            }
            dbus_message_iter_next(&hints);
        }
        dbus_message_iter_next(&it);
        dbus_int32_t expire = 0;
        dbus_message_iter_get_basic(&it, &expire);
        n.expireTimeout = expire;
        // A replacement keeps the id it names; new ones count from 1. Two fresh calls get 1 and 2,
        // then a call replacing 1 gets 1 again and leaves the counter at 3.
        const dbus_uint32_t id = n.replacesId ? n.replacesId : nextId_++;
        notifications.push_back(n);
        DBusMessage* reply = dbus_message_new_method_return(message);
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_connection_send(connection_, reply, nullptr);
        dbus_message_unref(reply);
    } else if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "CloseNotification")) {
        dbus_uint32_t id = 0;
        dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        closed.push_back(id);
        DBusMessage* reply = dbus_message_new_method_return(message);
        dbus_connection_send(connection_, reply, nullptr);
        dbus_message_unref(reply);
    }
    // Sending only queues the reply. ServeUntil may return right after this call, so the reply has
    // to leave now.
    dbus_connection_flush(connection_);
}

}  // namespace hm::testing

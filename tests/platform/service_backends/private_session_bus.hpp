// A D-Bus session bus of the test's own (a dbus-daemon child with a minimal configuration: no
// service activation, so no real notification daemon of the machine can answer), and a fake
// freedesktop notification service on it that records every call it gets.
#pragma once

#include <dbus/dbus.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hm::testing {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when no bus could start; `problem` then says why.
    const std::string& address() const { return address_; }
    const std::string& problem() const { return problem_; }

private:
    std::string configPath_;
    std::string address_;
    std::string problem_;
    pid_t daemon_ = -1;
};

struct ReceivedNotification {
    std::string appName;
    unsigned replacesId = 0;
    std::string summary;
    std::string body;
    std::map<std::string, std::string> hints;  // strings as they are, bytes in decimal
    int expireTimeout = 0;
};

class FakeNotificationServer {
public:
    explicit FakeNotificationServer(const std::string& busAddress);
    ~FakeNotificationServer();
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

    // Whether it owns org.freedesktop.Notifications on the bus.
    bool serving() const { return serving_; }
    // Answers calls until `done` holds or the time runs out; whether `done` held.
    bool ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(3));

    std::vector<ReceivedNotification> notifications;
    std::vector<unsigned> closed;

private:
    void Handle(DBusMessage* message);

    DBusConnection* connection_ = nullptr;
    bool serving_ = false;
    unsigned nextId_ = 1;
};

}  // namespace hm::testing

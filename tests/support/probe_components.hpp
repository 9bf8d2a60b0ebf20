// Small components for engine tests: they record every hook they receive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/action_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/node.hpp"

namespace hm::test {

// The shared record of hooks, as "name:Hook" lines.
std::vector<std::string>& HookLog();

class Probe : public Component {
    HM_COMPONENT(Probe)
public:
    std::string label = "probe";
    int counter = 0;
    float speed = 1.5f;
    Ref<Node> target;
    Ref<Probe> peer;
    std::vector<Vector3> points;
    // Run inside Update when set (tests use it to destroy or spawn things mid-loop).
    std::function<void(Probe&)> onUpdate;

    void Fields(FieldVisitor& f) override {
        f("label", label);
        f("counter", counter);
        f("speed", speed);
        f("target", target);
        f("peer", peer);
        f("points", points);
    }

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override {
        Record("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    void Ping() { Record("Ping"); }
    void Add(int amount) { counter += amount; }

    int updates = 0;

private:
    void Record(const char* hook) {
        if (std::string(hook) == "Update") ++updates;
        HookLog().push_back(label + ":" + hook);
    }
};

// A record type for list-of-record fields.
struct Waypoint {
    Vector3 position;
    float wait = 0;
    void Fields(FieldVisitor& f) {
        f("position", position);
        f("wait", wait);
    }
};

enum class ProbeMode : int { Idle = 0, Busy = 3 };

class RecordHolder : public Component {
    HM_COMPONENT(RecordHolder)
public:
    std::vector<Waypoint> route;
    ProbeMode mode = ProbeMode::Idle;
    Color tint;
    Quaternion facing;
    bool flag = false;
    std::uint32_t mask = 0;
    std::vector<Ref<Node>> nodes;
    void Fields(FieldVisitor& f) override {
        f("route", route);
        f("mode", mode);
        f("tint", tint);
        f("facing", facing);
        f("flag", flag);
        f("mask", mask);
        f("nodes", nodes);
    }
};

// Holds a designer-wired list of calls, as a button does.
class ActionHolder : public Component {
    HM_COMPONENT(ActionHolder)
public:
    ActionList onClick;
    void Fields(FieldVisitor& f) override { f("onClick", onClick); }
};

// Lines of HookLog that contain `fragment`, in order.
std::vector<std::string> HooksMatching(const std::string& fragment);

}  // namespace hm::test

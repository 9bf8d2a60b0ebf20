// Shared pieces of the physics tests: a component that records the contacts it is told about,
// one that moves its node by its transform each physics step (as a projectile flies), and a
// fixture that loads a small scene and steps it headless.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"

namespace hm::test {

// Every contact any recorder heard, as "label:Trigger:OtherNode" or "label:Collision:OtherNode".
std::vector<std::string>& ContactLog();

class ContactRecorder : public Component {
    HM_COMPONENT(ContactRecorder)
public:
    std::string label = "recorder";
    void Fields(FieldVisitor& f) override { f("label", label); }

    // Runs after the contact is logged (tests destroy or deactivate things here).
    std::function<void(ContactRecorder&)> onContact;
    Collision lastCollision;

    void OnTriggerEnter(Collider& other) override {
        ContactLog().push_back(label + ":Trigger:" + other.node().name());
        if (onContact) onContact(*this);
    }
    void OnCollisionEnter(Collision& collision) override {
        lastCollision = collision;
        ContactLog().push_back(label + ":Collision:" + collision.node->name());
        if (onContact) onContact(*this);
    }
};

// Moves its node by `stepMove` every physics step, through its transform.
class StepMover : public Component {
    HM_COMPONENT(StepMover)
public:
    Vector3 stepMove;
    void Fields(FieldVisitor& f) override { f("stepMove", stepMove); }
    void FixedUpdate() override { node().Translate(stepMove); }
};

// Loads a scene from JSON text or from tests/fixtures/physics and steps it one physics step
// (0.02 s) per frame.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { ContactLog().clear(); }
    Scene* Load(const std::string& text);
    Scene* LoadFixture(const std::string& fileName);
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(0.02f);
    }
    Node& Get(const std::string& path);

    Engine engine;
    Scene* scene = nullptr;
};

// The log lines that begin with `label`.
std::vector<std::string> ContactsOf(const std::string& label);

}  // namespace hm::test

// Component: behaviour attached to a node. The engine calls its hooks in a fixed order:
// Awake (once, when its node is first active), OnEnable, Start (once, before its first
// update), then every physics step FixedUpdate, every frame Update and LateUpdate, and
// OnDisable / OnDestroy at the end.
#pragma once

#include <string>

#include "platform/core/fields.hpp"
#include "platform/core/object.hpp"

namespace hm {

class Node;
class Scene;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override = default;

    // The type's registered name ("PlayerController"); see HM_COMPONENT.
    virtual const char* TypeName() const = 0;
    // The designer-set fields, in declaration order.
    virtual void Fields(FieldVisitor&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine only calls the per-step and per-frame hooks a type overrides: the base
    // versions take the component off that list the first time they run, so an override must
    // never call Component::Update() and friends.
    virtual void FixedUpdate() { wantsHook_[kFixedHook] = false; }
    virtual void Update() { wantsHook_[kUpdateHook] = false; }
    virtual void LateUpdate() { wantsHook_[kLateHook] = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}

    Node& node() const { return *node_; }
    Scene& scene() const;
    // The enabled flag of this component alone.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its node active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    enum Hook { kFixedHook, kUpdateHook, kLateHook, kHookCount };

private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool wantsHook_[kHookCount] = {true, true, true};
    bool listed_ = false;  // on its scene's lists
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;    // on a scene's list of components to start (no search to add)
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;      // destruction requested
};

}  // namespace hm

// Declares the registered type name inside a component class body.
#define HM_COMPONENT(Type)                                         \
public:                                                            \
    static constexpr const char* kTypeName = #Type;                \
    const char* TypeName() const override { return kTypeName; }    \
                                                                   \
private:

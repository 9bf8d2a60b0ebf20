// The inside of PhysicsWorld, shared by its implementation files (never included elsewhere).
//
// Every enabled collider has a ColliderProxy and every enabled Rigidbody a BodyProxy. A static
// collider and every trigger own one Bullet object; the solid colliders of a body are the
// children of that body's compound shape, in the order of BodyProxy::solids. Each Bullet object
// points at its ObjectRecord, which names the colliders it holds and the body they move with.
//
// Contents: proxies · joints · contacts · Impl (lifecycle, sync, contacts, queries, joints).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/physics/bullet.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/shape_geometry.hpp"

namespace hm {

class Collider;
class Rigidbody;
class Ragdoll;
class CharacterJoint;

namespace detail {

struct BodyProxy;
struct ColliderProxy;

// --- proxies ----------------------------------------------------------------------------

// What a Bullet object's user pointer holds.
struct ObjectRecord {
    BodyProxy* body = nullptr;             // the body its colliders move with, or null (static)
    std::vector<ColliderProxy*> colliders;  // for a body: in the order of its compound's children
    bool isBody = false;
};

// The size of a Bullet shape, to know when it must be made again.
struct ShapeSize {
    ShapeKind kind = ShapeKind::Box;
    Vector3 halfExtents;
    float radius = 0;
    float halfSegment = 0;
    int axis = 1;
    bool SameAs(const ShapeSize& o) const;
};

// Watches its node: a move or a new layer puts it on its world's list of colliders to sync,
// so a sync reads only what moved or changed.
struct ColliderProxy final : NodeWatcher {
    Collider* collider = nullptr;
    std::size_t index = 0;  // its place in the world's list of colliders
    std::vector<ColliderProxy*>* pending = nullptr;  // the world's list to sync
    bool queued = false;                             // on that list now
    bool movedSinceStep = false;                     // on the world's list of colliders to sweep
    std::uint64_t order = 0;  // registration sequence: ties in queries, event order
    bool synced = false;      // geometry read at least once
    bool changed = true;      // a value changed through the component
    bool needsBuild = true;   // its Bullet object (or place in a body) must be made again
    unsigned nodeVersion = 0;
    ShapeGeometry geometry;   // world space, as of the last sync
    int layer = 0;
    bool trigger = false;

    BodyProxy* body = nullptr;  // the attached body
    bool attachKnown = false;
    std::uint64_t attachEpoch = 0;
    std::uint64_t hierarchyEpoch = 0;

    std::unique_ptr<btConvexShape> shape;
    ShapeSize shapeSize;
    std::unique_ptr<btCollisionObject> own;  // statics and triggers
    ObjectRecord ownRecord;
    bool ownInWorld = false;
    bool ownStanding = false;  // in Bullet's broadphase only (a collider with no body)
    int childIndex = -1;  // in the body's compound
    btTransform childLocal = btTransform::getIdentity();

    // Where it stood at the end of the previous step, for the sweep.
    bool hasStepPose = false;
    Vector3 stepCenter;
    Quaternion stepRotation;

    // The record of the Bullet object holding its shape, or null.
    const ObjectRecord* Record() const;
    // To be synced: its node moved, it changed, or its Bullet object must be made again.
    void Queue() {
        if (queued || pending == nullptr) return;
        queued = true;
        pending->push_back(this);
    }
    void NodeChanged(Node&) override { Queue(); }
};

struct BodyParams {
    float mass = 1;
    bool kinematic = false;
    bool gravity = true;
    float drag = 0;
    float angularDrag = 0;
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    std::uint64_t order = 0;
    std::unique_ptr<btRigidBody> body;  // kept across rebuilds, so joints can find it again
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // the shape of a body with no solid collider
    ObjectRecord record;
    std::vector<ColliderProxy*> solids;
    bool needsRebuild = true;
    bool inWorld = false;
    unsigned nodeVersion = 0;
    unsigned generation = 0;  // rebuilds so far; joints made before a rebuild are made again
    Vector3 comOffset;        // the centre of mass from the node's origin, in the node's rotated frame
    BodyParams applied;
    bool groupChanged = false;  // a collider's layer changed: refresh the broadphase group
    bool childMoved = false;    // one of its solid colliders moved since its last sync
    int ignoreGroup = 0;  // bodies of one ragdoll share a group and never touch each other

    Vector3 pendingImpulse;
    Vector3 pendingAngularImpulse;
    std::optional<Vector3> pendingVelocity;
    std::optional<Vector3> pendingAngularVelocity;

    bool IsDynamic() const { return inWorld && !applied.kinematic; }
};

// --- joints -----------------------------------------------------------------------------

struct JointProxy {
    CharacterJoint* component = nullptr;  // or null for a joint a ragdoll made
    Ragdoll* ragdoll = nullptr;
    Ref<Rigidbody> bodyA;  // the child bone
    Ref<Rigidbody> bodyB;  // the body it hangs from
    Vector3 anchor;        // in A's node space; used once, when the frames are first taken
    Vector3 axis;          // twist axis in A's node space; zero: from the anchor to A's centre of mass
    float swing = 0;       // radians
    float twist = 0;
    bool framesKnown = false;
    Vector3 framePosA, framePosB;  // the joint frame in each node's rotated (unscaled) frame
    Quaternion frameRotA, frameRotB;
    std::unique_ptr<btConeTwistConstraint> constraint;
};

// --- contacts ---------------------------------------------------------------------------

using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // collider orders, lower first

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const { return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second); }
};

// What this step saw of one pair.
struct PairContact {
    ColliderProxy* first = nullptr;   // lower order
    ColliderProxy* second = nullptr;
    bool touching = false;  // touching or overlapping now, or met by a sweep during the step
    float fraction = 1;     // how far through the step they met (sweeps), 1 when only at its end
    float distance = 1e30f;
    Vector3 point;
    Vector3 normal;  // from `second` towards `first`
};

struct ContactEvent {
    Ref<Collider> first;
    Ref<Collider> second;
    bool trigger = false;
    float fraction = 1;
    PairKey key;
    Vector3 point;
    Vector3 normal;  // from `second` towards `first`
};

// Lets Bullet pair only objects that may report a contact.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

const ObjectRecord* RecordOf(const btCollisionObject* object);
const ObjectRecord* RecordOf(const btBroadphaseProxy* proxy);
// Whether two Bullet objects may ever report a contact: at least one belongs to a body, not
// the same body, not two bodies of one ragdoll.
bool ObjectsMayTouch(const ObjectRecord& a, const ObjectRecord& b);
bool CollidersMayTouch(const ColliderProxy& a, const ColliderProxy& b);
// The collider behind one side of a contact point (`index`: the compound child, or -1).
ColliderProxy* ColliderAt(const ObjectRecord* record, int index);
btTransform ShapeTransform(const ShapeGeometry& g);

}  // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner, Scene& scene);
    ~Impl();

    PhysicsWorld& owner;
    Scene& scene;

    // Bullet, made when the first collider or body arrives.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    detail::PairFilter pairFilter;

    // In no particular order (a removed one's place goes to the last): `order` ranks them.
    std::vector<std::unique_ptr<detail::ColliderProxy>> colliders;
    std::vector<std::unique_ptr<detail::BodyProxy>> bodies;
    std::vector<std::unique_ptr<detail::JointProxy>> joints;
    std::vector<Ragdoll*> ragdolls;
    std::uint64_t nextOrder = 1;
    std::uint64_t attachEpoch = 1;  // changes when a body comes or goes
    int nextIgnoreGroup = 1;

    // Skip a sync when nothing changed since the last one.
    bool dirty = true;
    std::uint64_t syncedChangeEpoch = 0;
    std::uint64_t syncedHierarchyEpoch = 0;
    std::uint64_t syncedAttachEpoch = 0;
    std::uint64_t syncedSceneMoveEpoch = 0;
    // What a sync must read: the colliders whose node moved or that changed (most of a level
    // stands still), and those whose geometry changed since the last step, to sweep and record.
    std::vector<detail::ColliderProxy*> pendingColliders;
    std::vector<detail::ColliderProxy*> movedSinceStep;
    // Removed colliders still on one of those lists (their collider is null): freed once the
    // lists have let go of them, so a removal never searches a list.
    std::vector<std::unique_ptr<detail::ColliderProxy>> retiredColliders;
    // The body on each node that holds one, for finding a collider's body without asking every
    // component of its node and its ancestors.
    std::unordered_map<const Node*, detail::BodyProxy*> bodyOfNode;

    std::unordered_set<detail::PairKey, detail::PairKeyHash> inContact;  // as of the last step
    std::unordered_map<detail::PairKey, detail::PairContact, detail::PairKeyHash> stepPairs;
    std::vector<detail::ContactEvent> pendingEvents;
    std::vector<std::unique_ptr<btConvexShape>> retiredShapes;  // kept until their compounds are rebuilt

    // --- lifecycle (world_impl.cpp) --------------------------------------------------------
    btDiscreteDynamicsWorld& Bullet();
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);

    // --- keeping up with the nodes (world_sync.cpp) ------------------------------------------
    // Brings proxies up to date with their nodes. At a step it also applies body settings,
    // ragdoll states and impulses, which queries need not see.
    void Sync(bool atStep);
    void HandOverStrays();
    void IndexBodies();
    void SyncAttachment(detail::ColliderProxy& cp);
    void SyncCollider(detail::ColliderProxy& cp);
    void BuildCollider(detail::ColliderProxy& cp);
    // Takes the collider out of Bullet; returns its body when it was one of that body's
    // compound children (the body must then be rebuilt before the shape may go).
    detail::BodyProxy* DetachCollider(detail::ColliderProxy& cp);
    void RemoveOwnObject(detail::ColliderProxy& cp);
    void EnterWorld(detail::ColliderProxy& cp, int group);
    void LeaveWorld(detail::ColliderProxy& cp);
    void SyncBody(detail::BodyProxy& bp, bool atStep);
    // Whether a sync between steps has anything to read from the body.
    static bool BodyChanged(const detail::BodyProxy& bp);
    void RebuildBody(detail::BodyProxy& bp);
    void PlaceBody(detail::BodyProxy& bp);
    void UpdateChildren(detail::BodyProxy& bp);
    void ApplyPending(detail::BodyProxy& bp);
    btTransform BodyFrame(const detail::BodyProxy& bp) const;
    void WriteBackBodies();
    void RecordStepPoses();
    void WakeBodiesNear(const btCollisionObject& object);
    detail::BodyProxy* FindAttachedBody(const Collider& c) const;

    // --- contacts (world_contacts.cpp) -------------------------------------------------------
    void SweepMovedColliders();
    void GatherManifolds();
    void NoteContact(detail::ColliderProxy* a, detail::ColliderProxy* b, bool touching, float fraction,
                     float distance, Vector3 point, Vector3 normalTowardsA);
    void FinishContacts();
    void DeliverContacts();

    // --- joints (world_joints.cpp) -----------------------------------------------------------
    void AddJoint(std::unique_ptr<detail::JointProxy> joint);
    void RemoveJointsOf(const CharacterJoint* component, const Ragdoll* ragdoll);
    void DetachJoints(const detail::BodyProxy& bp);
    void BuildJoints();
    void SyncRagdolls();
    int NewIgnoreGroup() { return nextIgnoreGroup++; }
    void SetIgnoreGroup(Rigidbody& rb, int group);
};

}  // namespace hm

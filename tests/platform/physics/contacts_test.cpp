// Contacts: which pairs are reported, once, to both sides, after the physics step; a bullet
// moved by its transform a whole unit per step still meets a thin head zone; a handler that
// destroys or switches off its own side stops every later callback of that step.
#include "physics_fixture.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace hm::test {
namespace {

using Lines = std::vector<std::string>;

// A bullet on the left flying along +z through what stands ahead of it.
std::string BulletScene(float stepLength, bool kinematic, const std::string& ahead) {
    // Builds the scene text by plain concatenation. `ahead` lands right after the bullet's closing
    // brace inside the nodes array, so it must be empty or begin with a comma, as the constants
    // below do. The bullet's centre starts at z = 0 and its radius is 0.05.
    return R"({"nodes": [
      {"name": "Bullet", "layer": 12, "position": [0, 1.5, 0], "components": [
        {"component": "SphereCollider", "radius": 0.05},
        {"component": "Rigidbody", "useGravity": false, "isKinematic": )" +
           std::string(kinematic ? "true" : "false") + R"(},
        {"component": "StepMover", "stepMove": [0, 0, )" + std::to_string(stepLength) + R"(]},
        {"component": "ContactRecorder", "label": "bullet"}]})" +
           ahead + "]}";
}

// The zone spans z = 5.4 to 5.6 on the bullet's line. With the bullet's own radius of 0.05, the
// two touch only while the bullet's centre is within 0.15 of z = 5.5.
const char* kHeadZone = R"(,
  {"name": "Head", "tag": "enemy_head", "layer": 13, "position": [0, 1.5, 5.5], "components": [
    {"component": "SphereCollider", "isTrigger": true, "radius": 0.1},
    {"component": "ContactRecorder", "label": "head"}]})";

// The head's world position is the same as in the plain zone, since 1.4 + 0.1 = 1.5. Here the
// collider sits on the child and the body on the parent, with a recorder on each, so the log shows
// which of the two nodes is told.
const char* kHeadZoneOnBone = R"(,
  {"name": "Neck", "position": [0, 1.4, 5.5], "components": [
    {"component": "Rigidbody", "isKinematic": true}, {"component": "ContactRecorder", "label": "neck"}],
   "children": [{"name": "Head", "layer": 13, "position": [0, 0.1, 0], "components": [
    {"component": "SphereCollider", "isTrigger": true, "radius": 0.1},
    {"component": "ContactRecorder", "label": "head"}]}]})";

// A solid box from z = 5.45 to 5.55 with no body of its own. It is not a trigger, so both sides
// must hear a collision instead of a trigger.
const char* kThinWall = R"(,
  {"name": "Wall", "layer": 10, "position": [0, 1.5, 5.5], "components": [
    {"component": "BoxCollider", "size": [3, 3, 0.1]},
    {"component": "ContactRecorder", "label": "wall"}]})";

struct SweepCase {
    const char* name;
    float stepLength;
    bool kinematic;
    const char* ahead;
    // Compared as a whole vector, so the order of the lines counts as well as their number; a
    // second report of the same pair fails the case.
    Lines expected;
};

class FastBodies : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(FastBodies, ABulletMeetsWhatItPassedBetweenTwoSteps) {
    const SweepCase& c = GetParam();
    Load(BulletScene(c.stepLength, c.kinematic, c.ahead));
    // Forty steps take even the slowest case, 0.2 per step, to z = 8, past the limit of 7 checked
    // below. A contact that blocked or pushed back the bullet would leave it short of that.
    Steps(40);
    EXPECT_EQ(ContactLog(), c.expected);
    EXPECT_GT(Get("Bullet").position().z, 7) << "the contact did not hold the bullet back";
}

// The step lengths choose which path finds the contact. Steps of 1 put the bullet at 5 and 6, and
// steps of 3 at 3 and 6; these are 0.5 or more from the zone's centre, so only the sweep between
// positions can find it. Steps of 0.2 stop at 5.4 and 5.6, each 0.1 away, so the bullet overlaps
// on two steps running and must still be reported once. Test names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Contacts, FastBodies,
    ::testing::Values(
        SweepCase{"KinematicOneUnitPerStep", 1, true, kHeadZone, {"bullet:Trigger:Head", "head:Trigger:Bullet"}},
        SweepCase{"DynamicOneUnitPerStep", 1, false, kHeadZone, {"bullet:Trigger:Head", "head:Trigger:Bullet"}},
        SweepCase{"ThreeUnitsPerStep", 3, true, kHeadZone, {"bullet:Trigger:Head", "head:Trigger:Bullet"}},
        SweepCase{"SlowEnoughToOverlap", 0.2f, true, kHeadZone, {"bullet:Trigger:Head", "head:Trigger:Bullet"}},
        // The bone's node, which carries the body, hears of its child's contact too.
        SweepCase{"HeadZoneOnAKinematicBone", 1, true, kHeadZoneOnBone,
                  {"bullet:Trigger:Head", "head:Trigger:Bullet", "neck:Trigger:Bullet"}},
        SweepCase{"ThinWall", 1, true, kThinWall, {"bullet:Collision:Wall", "wall:Collision:Bullet"}}),
    [](const ::testing::TestParamInfo<SweepCase>& testCase) { return std::string(testCase.param.name); });

// The zone reaches 1 from the origin and the crate 0.25 from its centre, so they are apart at x =
// 5 and overlap at x = 0.5 and -0.5. The crate carries a kinematic body because two colliders
// without one report nothing.
TEST_F(PhysicsTest, ATriggerPairEntersOnceUntilItSeparates) {
    Load(R"({"nodes": [
      {"name": "Zone", "components": [
        {"component": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"component": "ContactRecorder", "label": "zone"}]},
      {"name": "Crate", "position": [5, 0, 0], "components": [
        {"component": "BoxCollider", "size": [0.5, 0.5, 0.5]},
        {"component": "Rigidbody", "isKinematic": true},
        {"component": "ContactRecorder", "label": "crate"}]}
    ]})");
    Node& crate = Get("Crate");
    Steps(3);
    EXPECT_TRUE(ContactLog().empty());
    crate.SetPosition({0.5f, 0, 0});
    Steps(10);
    EXPECT_EQ(ContactLog(), (Lines{"zone:Trigger:Crate", "crate:Trigger:Zone"}));
    crate.SetPosition({-0.5f, 0, 0});  // still inside
    Steps(5);
    EXPECT_EQ(ContactLog().size(), 2u);
    crate.SetPosition({0, 5, 0});
    // These steps let the physics see the pair apart. Without them the crate would leave and come
    // back between two steps, and no second enter could be expected.
    Steps(2);
    crate.SetPosition({0, 0, 0});
    Steps(2);
    // The log is cleared only in SetUp, so the second entry is added after the first pair of
    // lines.
    EXPECT_EQ(ContactLog(), (Lines{"zone:Trigger:Crate", "crate:Trigger:Zone", "zone:Trigger:Crate",
                                   "crate:Trigger:Zone"}));
}

TEST_F(PhysicsTest, ABodyLandingOnTheFloorCollidesOnceAndTellsBothSides) {
    Load(R"({"nodes": [
      {"name": "Floor", "layer": 16, "position": [0, -0.5, 0], "components": [
        {"component": "BoxCollider", "size": [20, 1, 20]},
        {"component": "ContactRecorder", "label": "floor"}]},
      {"name": "Crate", "layer": 0, "position": [0, 2, 0], "components": [
        {"component": "BoxCollider"},
        {"component": "Rigidbody", "mass": 2},
        {"component": "ContactRecorder", "label": "crate"}]}
    ]})");
    // Three simulated seconds, enough to fall from y = 2 and then rest on the floor for many
    // steps. The resting contact must add no further lines.
    Steps(150);
    EXPECT_EQ(ContactLog(), (Lines{"floor:Collision:Crate", "crate:Collision:Floor"}));
    // Each side's Collision describes the other one: the crate sees the floor's layer 16 and a
    // null body, since the floor has none. The contact point is near y = 0 because the floor's
    // centre is at -0.5 and its height is 1.
    const Collision& onCrate = Get("Crate").GetComponent<ContactRecorder>()->lastCollision;
    EXPECT_EQ(onCrate.layer, 16);
    EXPECT_EQ(onCrate.rigidbody, nullptr);
    EXPECT_NEAR(onCrate.point.y, 0, 0.05f);
    EXPECT_NEAR(onCrate.normal.y, 1, 1e-3f) << "points from the floor towards the crate";
    const Collision& onFloor = Get("Floor").GetComponent<ContactRecorder>()->lastCollision;
    EXPECT_EQ(onFloor.layer, 0);
    EXPECT_EQ(onFloor.rigidbody, Get("Crate").GetComponent<Rigidbody>());
    // The normal is turned round for each receiver: it points away from the other object and
    // towards the one being told.
    EXPECT_NEAR(onFloor.normal.y, -1, 1e-3f);
}

// Zone and block overlap from the start, and the mover goes from z = -3 to 7 in twenty steps,
// passing through both. Overlap and movement by transform are therefore not enough: a pair needs a
// Rigidbody on at least one side.
TEST_F(PhysicsTest, CollidersWithoutABodyNeverReportEachOther) {
    Load(R"({"nodes": [
      {"name": "Zone", "components": [
        {"component": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"component": "ContactRecorder", "label": "zone"}]},
      {"name": "Block", "components": [
        {"component": "BoxCollider"}, {"component": "ContactRecorder", "label": "block"}]},
      {"name": "Mover", "position": [0, 0, -3], "components": [
        {"component": "BoxCollider"}, {"component": "StepMover", "stepMove": [0, 0, 0.5]},
        {"component": "ContactRecorder", "label": "mover"}]}
    ]})");
    Steps(20);
    EXPECT_TRUE(ContactLog().empty());
}

TEST_F(PhysicsTest, ContactsComeAfterTheStepsFixedUpdates) {
    // The bullet is moved into the zone by its FixedUpdate; the contact is heard in that step.
    Load(BulletScene(0.5f, true, kHeadZone));
    // Half a unit from the bullet's start, beyond the 0.15 at which they touch, so nothing
    // overlaps before the step. The first FixedUpdate puts the bullet exactly on the zone, and a
    // contact pass run before it would leave the log empty after one step.
    Get("Head").SetPosition({0, 1.5f, 0.5f});
    Steps(1);
    EXPECT_EQ(ContactLog(), (Lines{"bullet:Trigger:Head", "head:Trigger:Bullet"}));
}

struct StopCase {
    const char* name;
    std::function<void(ContactRecorder&)> onContact;
};

class StoppedInItsHandler : public PhysicsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedInItsHandler, ABulletThatStopsAtItsFirstContactHearsNoOther) {
    // One step carries the bullet through two head zones; it stops at the first.
    Load(BulletScene(6, true, std::string(R"(,
      {"name": "Near", "layer": 13, "position": [0, 1.5, 2.5], "components": [
        {"component": "SphereCollider", "isTrigger": true, "radius": 0.1},
        {"component": "ContactRecorder", "label": "near"}]},
      {"name": "Far", "layer": 13, "position": [0, 1.5, 4.5], "components": [
        {"component": "SphereCollider", "isTrigger": true, "radius": 0.1},
        {"component": "ContactRecorder", "label": "far"}]})")));
    // Set after loading because the recorder reads only its label from the scene text. The
    // recorder logs first and calls this afterwards, so the contact that stops the bullet is still
    // in the log.
    Get("Bullet").GetComponent<ContactRecorder>()->onContact = GetParam().onContact;
    Steps(5);
    // Both zones are crossed in the same step, from z = 0 to 6. Neither the far zone's contact nor
    // the near zone's own side of the first one may be delivered once the bullet has stopped.
    EXPECT_EQ(ContactLog(), (Lines{"bullet:Trigger:Near"}));
}

// The last case leaves the node active and the recorder enabled, so the state of the collider
// alone must be enough to silence the remaining callbacks.
INSTANTIATE_TEST_SUITE_P(
    Contacts, StoppedInItsHandler,
    ::testing::Values(StopCase{"NodeDestroyed", [](ContactRecorder& r) { r.node().scene()->Destroy(&r.node()); }},
                      StopCase{"NodeDeactivated", [](ContactRecorder& r) { r.node().SetActive(false); }},
                      StopCase{"ColliderTurnedOff",
                               [](ContactRecorder& r) { r.GetComponent<SphereCollider>()->SetEnabled(false); }}),
    [](const ::testing::TestParamInfo<StopCase>& testCase) { return std::string(testCase.param.name); });

// At 0.02 per step the bullet stays within 0.15 of the zone for seven steps, which gives a zone
// that survived plenty of chances to be reported again. The zone is the second side to be told, so
// the bullet's line is already logged when the zone destroys itself.
TEST_F(PhysicsTest, AZoneDestroyedByItsHandlerIsNotReportedAgain) {
    Load(BulletScene(0.02f, true, kHeadZone));
    Get("Head").SetPosition({0, 1.5f, 0});
    Get("Head").GetComponent<ContactRecorder>()->onContact = [](ContactRecorder& r) {
        r.node().scene()->Destroy(&r.node());
    };
    Steps(10);
    EXPECT_EQ(ContactLog(), (Lines{"bullet:Trigger:Head", "head:Trigger:Bullet"}));
    EXPECT_EQ(scene->Find("Head"), nullptr);
}

}  // namespace
}  // namespace hm::test

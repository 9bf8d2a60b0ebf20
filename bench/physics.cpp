// Physics queries.
//  (a) The same rays through our Raycast and through Bullet's own btCollisionWorld::rayTest on
//      one world of 200 boxes, side by side: ours should cost at most 1.2 times Bullet's.
//  (b) One frame of ten enemies' view cones (91 mesh rays and 8 edge rays each, plus the target
//      search: an overlap sphere and a sight ray per target) in a level-sized world: < 1 ms.
// Both figures are printed after the benchmark table. The two ray counters ("hits/pass") differ
// by a few rays: Bullet's convex cast reports some grazing rays that pass up to a tenth of a unit
// beside a box, and its hit distances are a few millimetres short; ours are exact.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "figure_reporter.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/bullet.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/ragdoll.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace hm {
namespace {

constexpr int kRayCount = 1000;

struct TestRay {
    Vector3 origin;
    Vector3 direction;
    float length;
};

// Each world is a scene of its own, kept for the whole run.
Scene& FreshScene() {
    static std::vector<std::unique_ptr<Scene>> scenes;
    scenes.push_back(std::make_unique<Scene>("bench"));
    scenes.back()->AwakeAll();
    return *scenes.back();
}

BoxCollider& AddBox(Scene& scene, Vector3 position, Vector3 size, float yaw, int layer) {
    Node* n = scene.CreateNode("Box");
    n->SetPosition(position);
    n->SetRotation(Quaternion::Euler(0, yaw, 0));
    n->SetLayer(layer);
    auto* box = n->AddComponent<BoxCollider>();
    box->SetSize(size);
    return *box;
}

// Measured as in a level that has been running: Bullet settles its bounding-volume trees over
// the first steps.
void RunOneSecond(Scene& scene) {
    for (int i = 0; i < 50; ++i) PhysicsWorld::Of(scene)->FixedStep(0.02f);
}

// --- (a) 200 boxes --------------------------------------------------------------------------

struct BoxWorld {
    Scene* scene = nullptr;
    std::vector<TestRay> rays;
};

BoxWorld& Boxes() {
    static BoxWorld w = [] {
        BoxWorld b;
        Random::Seed(7);
        b.scene = &FreshScene();
        for (int i = 0; i < 200; ++i)
            AddBox(*b.scene, {Random::Range(-50.0f, 50.0f), Random::Range(0.0f, 3.0f), Random::Range(-50.0f, 50.0f)},
                   {Random::Range(0.5f, 4.0f), Random::Range(0.5f, 3.0f), Random::Range(0.5f, 4.0f)},
                   Random::Range(0.0f, 360.0f), 10);
        for (int i = 0; i < kRayCount; ++i) {
            const float angle = Random::Range(0.0f, 2 * kPi);
            b.rays.push_back({{Random::Range(-50.0f, 50.0f), 1.0f, Random::Range(-50.0f, 50.0f)},
                              {std::cos(angle), Random::Range(-0.05f, 0.05f), std::sin(angle)},
                              30.0f});
        }
        RunOneSecond(*b.scene);
        return b;
    }();
    return w;
}

void BM_RaycastOurs(benchmark::State& state) {
    BoxWorld& w = Boxes();
    int hits = 0;
    for (auto _ : state) {
        for (const TestRay& r : w.rays) {
            RaycastHit hit;
            hits += Physics::Raycast(*w.scene, r.origin, r.direction, r.length, Layers::kAll, hit);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRayCount);
    state.counters["hits/pass"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastOurs);

void BM_RaycastRawBullet(benchmark::State& state) {
    BoxWorld& w = Boxes();
    btDiscreteDynamicsWorld& bullet = PhysicsWorld::Of(*w.scene)->bulletWorld();
    int hits = 0;
    for (auto _ : state) {
        for (const TestRay& r : w.rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const Vector3 end = r.origin + r.direction * r.length;
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            bullet.rayTest(from, to, result);
            hits += result.hasHit();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRayCount);
    state.counters["hits/pass"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastRawBullet);

// --- (b) a level and ten view cones ---------------------------------------------------------

constexpr int kEnemies = 10;
constexpr int kConeRays = 91;
constexpr int kEdgeRays = 8;
constexpr float kViewRadius = 12;
constexpr float kViewAngle = 90;

struct Level {
    Scene* scene = nullptr;
    std::vector<Node*> eyes;
    LayerMask obstacles = Layers::Bit(10) | Layers::Bit(11);
    LayerMask targets = Layers::Bit(8) | Layers::Bit(15);
};

// A 60 x 60 level: outer walls, rooms of inner walls, crates and pillars (about 300 static
// colliders), ten enemies with five-bone ragdolls and head zones, and the player's capsule.
Level& TheLevel() {
    static Level level = [] {
        Level l;
        Random::Seed(11);
        l.scene = &FreshScene();
        Scene& s = *l.scene;
        AddBox(s, {0, -0.5f, 0}, {60, 1, 60}, 0, 16);
        for (int side = 0; side < 4; ++side) {
            const float along = side < 2 ? 0.0f : (side == 2 ? -30.0f : 30.0f);
            const float across = side >= 2 ? 0.0f : (side == 0 ? -30.0f : 30.0f);
            AddBox(s, {along, 1.5f, across}, side < 2 ? Vector3{60, 3, 0.5f} : Vector3{0.5f, 3, 60}, 0, 10);
        }
        for (int i = 0; i < 80; ++i)
            AddBox(s, {Random::Range(-28.0f, 28.0f), 1.5f, Random::Range(-28.0f, 28.0f)},
                   {Random::Range(2.0f, 8.0f), 3, 0.3f}, Random::Range(0, 4) * 90.0f, i % 4 == 0 ? 11 : 10);
        for (int i = 0; i < 180; ++i)
            AddBox(s, {Random::Range(-28.0f, 28.0f), 0.5f, Random::Range(-28.0f, 28.0f)}, {1, 1, 1},
                   Random::Range(0.0f, 90.0f), 10);
        for (int i = 0; i < 30; ++i) {
            Node* pillar = s.CreateNode("Pillar");
            pillar->SetPosition({Random::Range(-28.0f, 28.0f), 1.5f, Random::Range(-28.0f, 28.0f)});
            pillar->SetLayer(10);
            pillar->AddComponent<CapsuleCollider>()->SetHeight(3);
        }
        Node* player = s.CreateNode("Player");
        player->SetLayer(8);
        player->SetPosition({0, 1, 0});
        player->AddComponent<CapsuleCollider>();
        for (int e = 0; e < kEnemies; ++e) {
            Node* enemy = s.CreateNode("Enemy");
            const float angle = 2 * kPi * static_cast<float>(e) / kEnemies;
            enemy->SetPosition({std::cos(angle) * 9, 0, std::sin(angle) * 9});
            enemy->LookAt({0, 0, 0});
            enemy->SetLayer(9);
            Node* parent = enemy;
            const Vector3 bonePositions[] = {{0, 1, 0}, {0, 0.45f, 0}, {0, 0.45f, 0}};
            for (Vector3 p : bonePositions) {
                Node* bone = s.CreateNode("Bone", parent);
                bone->SetLayer(15);
                bone->SetLocalPosition(p);
                bone->AddComponent<SphereCollider>()->SetRadius(0.15f);
                bone->AddComponent<Rigidbody>()->SetKinematic(true);
                parent = bone;
            }
            Node* zone = s.CreateNode("HeadZone", parent);
            zone->SetLayer(13);
            auto* trigger = zone->AddComponent<SphereCollider>();
            trigger->SetTrigger(true);
            trigger->SetRadius(0.13f);
            enemy->AddComponent<Ragdoll>();
            Node* eye = s.CreateNode("Eye", enemy);
            eye->SetLocalPosition({0, 1.7f, 0});
            l.eyes.push_back(eye);
        }
        RunOneSecond(s);
        return l;
    }();
    return level;
}

// One enemy's search and its cone's outline, as the field of view does them.
int ViewCone(Level& l, Node& eye, std::vector<Collider*>& found) {
    int hits = 0;
    const Vector3 from = eye.position();
    Physics::OverlapSphere(*l.scene, from, kViewRadius, l.targets, found);
    for (Collider* c : found) {
        const Vector3 to = c->node().position() - from;
        const float angle = Vector3::Angle(eye.forward(), to);
        if (angle < kViewAngle / 2) hits += !Physics::Raycast(*l.scene, from, to, to.magnitude(), l.obstacles);
    }
    const float yaw = eye.eulerAngles().y;
    RaycastHit hit;
    for (int i = 0; i < kConeRays; ++i) {
        const float a = (yaw - kViewAngle / 2 + kViewAngle * static_cast<float>(i) / (kConeRays - 1)) * kDeg2Rad;
        hits += Physics::Raycast(*l.scene, from, {std::sin(a), 0, std::cos(a)}, kViewRadius, l.obstacles, hit);
    }
    for (int i = 0; i < kEdgeRays; ++i) {
        const float a = (yaw - kViewAngle / 2 + static_cast<float>(i % 2) * kViewAngle) * kDeg2Rad +
                        static_cast<float>(i / 2) * 0.001f;
        hits += Physics::Raycast(*l.scene, from, {std::sin(a), 0, std::cos(a)}, kViewRadius, l.obstacles, hit);
    }
    return hits;
}

void BM_TenViewConesOneFrame(benchmark::State& state) {
    Level& l = TheLevel();
    std::vector<Collider*> found;
    int hits = 0;
    for (auto _ : state)
        for (Node* eye : l.eyes) hits += ViewCone(l, *eye, found);
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kEnemies * (kConeRays + kEdgeRays));
}
BENCHMARK(BM_TenViewConesOneFrame)->Unit(benchmark::kMicrosecond);

// For scale: one physics step of that level (ten standing ragdolls, nothing falling).
void BM_LevelPhysicsStep(benchmark::State& state) {
    Level& l = TheLevel();
    PhysicsWorld& world = *PhysicsWorld::Of(*l.scene);
    for (auto _ : state) {
        world.FixedStep(0.02f);
        world.AfterFixedStep();
    }
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hm

int main(int argc, char** argv) {
    return hm::RunBenchmarksWithFigures(argc, argv, [](hm::FigureReporter& reporter) {
        const double ours = reporter.nanoseconds["BM_RaycastOurs"];
        const double raw = reporter.nanoseconds["BM_RaycastRawBullet"];
        const double cones = reporter.nanoseconds["BM_TenViewConesOneFrame"];
        if (ours > 0 && raw > 0)
            std::printf("Raycast, 200 boxes: ours %.0f ns, raw Bullet %.0f ns per ray: %.2fx (goal <= 1.2x)\n",
                        ours / hm::kRayCount, raw / hm::kRayCount, ours / raw);
        if (cones > 0)
            std::printf("Ten view cones of %d + %d rays, one frame: %.3f ms (goal < 1 ms)\n", hm::kConeRays,
                        hm::kEdgeRays, cones / 1e6);
    });
}

// The aim preview's cost. The goal: one frame of the sandbox while the player aims a
// reflective shot whose chain makes every bounce it may (two facing mirrors hit square-on)
// costs under 0.2 ms of simulation on one core.
//
// The frame is the engine's whole headless frame of the sandbox level (physics step, every
// component, animation, the preview rebuilt after the animation pass). Two mirror walls are
// added facing each other across the player's shoot point, so the chain runs to the cap; the
// benchmark refuses to report when the chain is not capped. The shapes alone are measured too.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "input/joystick.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/line_renderer.hpp"
#include "player/player_controller.hpp"
#include "player/player_positions.hpp"
#include "projectile/player_aim_trajectory.hpp"

namespace hm {

// Holds the aim as a finger on the joystick would: the preview is drawn after every
// animation pass, as the player does while aiming.
class HeldAim : public Component {
    HM_COMPONENT(HeldAim)
public:
    Ref<PlayerAimTrajectory> trajectory;
    float horizontal = 1;
    float vertical = 0;
    void LateUpdate() override {
        if (PlayerAimTrajectory* aim = trajectory.Get()) aim->DrawTrajectory(horizontal, vertical);
    }
};
HM_REGISTER_COMPONENT(HeldAim)

namespace {

constexpr float kFrame = 1.0f / 60;

// A stand-in for the sandbox when its file is missing: a player's shoot point and line, walls
// and mirrors, targets with head and body zones.
constexpr const char* kStandIn = R"({"name": "StandIn", "nodes": [
  {"name": "Player", "children": [
    {"name": "ShootPoint", "position": [0, 1.5, 0.5], "components": [{"component": "LineRenderer"}]}]},
  {"name": "WallNorth", "layer": "Obstacle", "position": [0, 1, 25], "components": [{"component": "BoxCollider", "size": [30, 3, 1]}]},
  {"name": "WallEast", "layer": "Obstacle", "position": [15, 1, 10], "components": [{"component": "BoxCollider", "size": [1, 3, 30]}]},
  {"name": "MirrorWest", "layer": "Reflective", "position": [-15, 1, 10], "components": [{"component": "BoxCollider", "size": [1, 3, 30]}]},
  {"name": "Dummy1", "position": [2, 0, 12], "children": [
    {"name": "Head", "tag": "enemy_head", "layer": "EnemyHead", "position": [0, 1.7, 0], "components": [{"component": "BoxCollider", "isTrigger": true, "size": [0.4, 0.4, 0.4]}]},
    {"name": "Body", "tag": "enemy_body", "layer": "EnemyBody", "position": [0, 1.1, 0], "components": [{"component": "BoxCollider", "isTrigger": true, "size": [0.6, 0.8, 0.4]}]}]},
  {"name": "Dummy2", "position": [-4, 0, 14], "children": [
    {"name": "Head", "tag": "enemy_head", "layer": "EnemyHead", "position": [0, 1.7, 0], "components": [{"component": "BoxCollider", "isTrigger": true, "size": [0.4, 0.4, 0.4]}]},
    {"name": "Body", "tag": "enemy_body", "layer": "EnemyBody", "position": [0, 1.1, 0], "components": [{"component": "BoxCollider", "isTrigger": true, "size": [0.6, 0.8, 0.4]}]}]}
]})";

// The text of a file, or empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The level to measure: the sandbox with its first character selected (a benchmark has no
// profile to choose one), or the stand-in. Names which one in `label`.
Scene* LoadLevel(std::string& label) {
    Log::SetConsoleLevel(LogLevel::Error);
    const std::string sandbox = ReadFile(AssetDatabase::Root() + "/scenes/sandbox.json");
    if (!sandbox.empty()) {
        SceneLoadResult r = LoadSceneText(sandbox, "scenes/sandbox.json");
        if (r.scene) {
            for (PlayerController* player : r.scene->FindObjectsOfType<PlayerController>(true)) {
                player->imISelected = true;
                break;
            }
            label = "sandbox";
            return SceneManager::Activate(std::move(r.scene));
        }
    }
    SceneLoadResult r = LoadSceneText(kStandIn, "bench/stand_in.json");
    if (!r.scene) return nullptr;
    label = "stand-in";
    return SceneManager::Activate(std::move(r.scene));
}

// A preview made for the stand-in, drawn every frame by a HeldAim.
PlayerAimTrajectory* StandInPreview(Scene& scene, std::unique_ptr<PlayerAimTrajectory>& own) {
    own = std::make_unique<PlayerAimTrajectory>();
    own->TrajectoryLength = 20;
    own->overlapCheckSize = 0.1f;
    own->reflective = Layers::Mask({"Reflective"});
    own->obstacle = Layers::Mask({"Obstacle"});
    own->hittable = Layers::Mask({"Obstacle", "EnemyHead", "EnemyBody"});
    own->curveSettings = {TrajectoryCurveDirection::Right, 2, 20, 12, 4};
    Node* muzzle = scene.FindByName("ShootPoint");
    own->Init(muzzle, muzzle ? muzzle->GetComponent<LineRenderer>() : nullptr);
    return own.get();
}

// Two mirrors facing each other across the shoot point, square to the horizontal `axis`.
void AddFacingMirrors(Scene& scene, Vector3 muzzle, Vector3 axis) {
    for (float side : {-1.5f, 1.5f}) {
        Node* mirror = scene.CreateNode("BenchMirror");
        mirror->SetLayer(Layers::NameToLayer("Reflective"));
        mirror->SetPosition(muzzle + axis * side);
        mirror->SetRotation(Quaternion::LookRotation(axis, Vector3::up()));
        mirror->AddComponent<BoxCollider>()->SetSize({3, 3, 0.2f});
    }
}

struct AimedLevel {
    Engine engine;
    Scene* scene = nullptr;
    PlayerAimTrajectory* aim = nullptr;
    std::unique_ptr<PlayerAimTrajectory> ownAim;
    std::string label;
    std::string error;
};

bool Capped(const AimedLevel& level) {
    return level.aim->lineRenderer &&
           level.aim->lineRenderer->positionCount() == PlayerAimTrajectory::kMaxReflectiveBounces + 2;
}

// A horizontal aim along which no wall lies within a segment's reach either way from `from`
// (a wall ends the chain before any mirror can), tried every 5 degrees; zero when none is.
Vector3 ClearAxis(Scene& scene, const PlayerAimTrajectory& aim, Vector3 from) {
    const PhysicsAimQueries world(scene);
    const float reach = aim.TrajectoryLength + 2;
    for (int degrees = 0; degrees < 180; degrees += 5) {
        const Vector3 axis = Quaternion::Euler(0, static_cast<float>(degrees), 0) * Vector3::forward();
        if (!world.SphereCast(from, axis, aim.overlapCheckSize, reach, aim.obstacle) &&
            !world.SphereCast(from, -axis, aim.overlapCheckSize, reach, aim.obstacle))
            return axis;
    }
    return Vector3::zero();
}

// Aims the joystick along `axis` and lets the player step out and turn; then looks for a
// line clear of walls from where the muzzle is, and aims again along it (the muzzle moves a
// little as the arms turn). The clear line, or zero.
Vector3 AimAlongAClearLine(AimedLevel& level, Joystick& stick) {
    Vector3 axis{0, 0, 1};
    for (int attempt = 0; attempt < 3 && level.aim->shootPoint; ++attempt) {
        stick.ApplyDragInput(Vector2{axis.x, axis.z} * 0.9f);
        level.engine.RunFrames(60, kFrame);  // out of cover and aimed
        const Vector3 clear = ClearAxis(*level.scene, *level.aim, level.aim->shootPoint->position());
        if (clear == Vector3::zero() || Vector3::Angle(clear, axis) < 1) return clear;
        axis = clear;
    }
    return axis;
}

// The level's own player aims: a press and a drag on the level's joystick step it out to
// its aim point, and from then on it redraws the preview after every animation pass. When
// the level's walls leave no line from the aim point along which a chain could reach the cap,
// the aim point is moved back from the walls, two units at a time.
bool AimWithThePlayer(AimedLevel& level) {
    PlayerController* player = PlayerController::Instance.Get();
    Joystick* stick = level.scene->FindObjectOfType<Joystick>();
    if (!player || !stick || !player->trajectory) return false;
    level.label += ", the player aiming";
    level.aim = player->trajectory.Get();
    level.aim->type = TrajectoryType::Reflective;
    PlayerPositions* position = player->positions.empty() ? nullptr : player->positions.front().Get();
    stick->onPointureDownDelegate.Invoke();
    for (int moved = 0; moved <= 10 && level.aim->shootPoint; moved += 2) {
        const Vector3 axis = AimAlongAClearLine(level, *stick);
        if (axis != Vector3::zero()) {
            AddFacingMirrors(*level.scene, level.aim->shootPoint->position(), axis);
            level.engine.RunFrames(2, kFrame);
            if (moved > 0) level.label += ", aim point moved " + std::to_string(moved) + " back";
            return true;
        }
        if (!position || !position->AimPoint) return true;
        position->AimPoint->Translate({0, 0, -2});
    }
    return true;
}

// Without a player, a HeldAim draws the stand-in's preview where the player would.
void AimWithAHeldPreview(AimedLevel& level) {
    level.aim = StandInPreview(*level.scene, level.ownAim);
    if (!level.aim->shootPoint || !level.aim->lineRenderer) return;
    level.aim->type = TrajectoryType::Reflective;
    const Vector3 axis = ClearAxis(*level.scene, *level.aim, level.aim->shootPoint->position());
    AddFacingMirrors(*level.scene, level.aim->shootPoint->position(), axis);
    auto* hold = level.scene->CreateNode("BenchAim")->AddComponent<HeldAim>();
    hold->trajectory = level.aim;
    hold->horizontal = axis.x;
    hold->vertical = axis.z;
    level.engine.RunFrames(2, kFrame);
}

// Loads the level and holds a reflective aim between two mirrors; `error` says why when the
// chain cannot be made to reach the cap.
void PrepareCappedAim(AimedLevel& level) {
    level.scene = LoadLevel(level.label);
    if (!level.scene) {
        level.error = "no level to load";
        return;
    }
    level.engine.Frame(kFrame);
    if (!AimWithThePlayer(level)) AimWithAHeldPreview(level);
    if (!level.aim || !Capped(level)) level.error = "the reflective chain does not reach the bounce cap";
}

void BM_SandboxFrameAimingReflectiveAtTheBounceCap(benchmark::State& state) {
    AimedLevel level;
    PrepareCappedAim(level);
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    for (auto _ : state) level.engine.Frame(kFrame);
    state.SetLabel(level.label);
    state.counters["points"] = level.aim->lineRenderer->positionCount();
}
BENCHMARK(BM_SandboxFrameAimingReflectiveAtTheBounceCap)->Unit(benchmark::kMicrosecond);

// The shapes alone, against the same level.
void BM_PreviewShape(benchmark::State& state) {
    AimedLevel level;
    PrepareCappedAim(level);
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    const auto type = static_cast<TrajectoryType>(state.range(0));
    level.aim->type = type;
    for (auto _ : state) level.aim->DrawTrajectory(0.3f, 1);
    level.aim->DrawTrajectory(0.3f, 1);
    state.counters["points"] = level.aim->lineRenderer->positionCount();
    level.aim->type = TrajectoryType::Reflective;
    state.SetLabel(type == TrajectoryType::Linear ? "linear" : type == TrajectoryType::Curved ? "curved" : "reflective");
}
BENCHMARK(BM_PreviewShape)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_CappedReflectiveChain(benchmark::State& state) {
    AimedLevel level;
    PrepareCappedAim(level);
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    // The aim of whichever direction reached the cap: along the line between the mirrors.
    const std::vector<Vector3>& points = level.aim->lineRenderer->GetPositions();
    const Vector3 along = (points[1] - points[0]).normalized();
    for (auto _ : state) level.aim->DrawTrajectory(along.x, along.z);
    state.counters["points"] = level.aim->lineRenderer->positionCount();
}
BENCHMARK(BM_CappedReflectiveChain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hm

BENCHMARK_MAIN();

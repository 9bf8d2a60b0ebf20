#include "level_tools/level_validator.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "enemy/enemy_target.hpp"
#include "hud/game_ui_controller.hpp"
#include "level/camera_controller.hpp"
#include "level/game_manager.hpp"
#include "level_tools/level_fire_checks.hpp"
#include "level_tools/level_guard_checks.hpp"
#include "level_tools/level_world_checks.hpp"
#include "level/time_manager.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/matrix4.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "player/player_controller.hpp"
#include "player/player_positions.hpp"
#include "player/positions_manager.hpp"

namespace hm {
namespace {

// The characters a profile can select; a level needs a player node named after each, or the
// level has no player when that character is chosen.
constexpr std::array<std::string_view, 7> kCharacters = {"Rio", "Eva", "Caden", "James", "Draconia", "Bowi", "Thomas"};

// Where the player's body is seen, above the points it stands on.
constexpr float kBodyHeight = 1.0f;
// Its waist: a point there inside a collider means the character stands in a wall.
constexpr float kWaistHeight = 0.5f;
// How far from its cover point the thing it hides behind may be.
constexpr float kCoverReach = 1.5f;

const std::string kEnemyCount = "component \"PlayerPositions\" field \"EnemyCount\"";

class Checker {
public:
    explicit Checker(const Scene& scene) : scene_(scene) {}

    std::vector<LevelProblem> Run() {
        const GameManager* manager = CheckManager();
        const std::vector<const PlayerPositions*> route = CheckPlayers();
        for (std::size_t i = 0; i < route.size(); ++i) CheckPosition(*route[i], i + 1 == route.size());
        CheckEnemyCounts(route);
        for (LevelProblem& p : CheckGuards(scene_)) problems_.push_back(std::move(p));
        for (LevelProblem& p : CheckWorld(scene_, route)) problems_.push_back(std::move(p));
        for (LevelProblem& p : CheckLinesOfFire(scene_, route)) problems_.push_back(std::move(p));
        if (manager) CheckStars(*manager);
        if (!route.empty()) CheckCamera(route);
        return std::move(problems_);
    }

private:
    void Report(const Node* node, std::string field, std::string problem) {
        problems_.push_back({node ? node->Path() : "", std::move(field), std::move(problem)});
    }
    void Report(const Node* node, std::string problem) { Report(node, "", std::move(problem)); }

    // --- the manager and the parts it finds below itself ----------------------------------

    const GameManager* CheckManager() {
        std::vector<GameManager*> managers = scene_.FindObjectsOfType<GameManager>(true);
        if (managers.empty()) {
            Report(nullptr, "no GameManager: a level needs one manager");
            return nullptr;
        }
        for (std::size_t i = 1; i < managers.size(); ++i)
            Report(&managers[i]->node(), "component \"GameManager\"", "a second manager; a level has exactly one");
        const GameManager* manager = managers.front();
        const Node& level = manager->node();
        const auto* positions = level.GetComponentInChildren<PositionsManager>();
        if (!positions)
            Report(&level, "no active PositionsManager below the GameManager");
        else if (!positions->positions)
            Report(&positions->node(), "component \"PositionsManager\" field \"positions\"",
                   "no node for the guards' routes");
        if (!level.GetComponentInChildren<GameUiController>())
            Report(&level, "no active GameUiController (the HUD) below the GameManager");
        if (!level.GetComponentInChildren<TimeManager>()) Report(&level, "no active TimeManager below the GameManager");
        return manager;
    }

    // --- the player nodes and their route ---------------------------------------------------

    // The route every player node follows; the first player's when they differ.
    std::vector<const PlayerPositions*> CheckPlayers() {
        std::vector<PlayerController*> players = scene_.FindObjectsOfType<PlayerController>(true);
        if (players.empty()) {
            if (scene_.FindObjectsOfType<PlayerPositions>(true).empty()) Report(nullptr, "no player positions");
            Report(nullptr, "no player node: a level needs one PlayerController per character");
            return {};
        }
        for (std::string_view name : kCharacters) {
            bool found = std::any_of(players.begin(), players.end(),
                                     [&](const PlayerController* p) { return p->node().name() == name; });
            if (!found)
                Report(nullptr, "no player node named " + Quoted(name) + ": that character would have no player");
        }
        const PlayerController& first = *players.front();
        for (std::size_t i = 1; i < players.size(); ++i)
            if (players[i]->positions != first.positions)
                Report(&players[i]->node(), "component \"PlayerController\" field \"positions\"",
                       "not the route of " + Quoted(first.node().Path()));
        return CheckRoute(first);
    }

    std::vector<const PlayerPositions*> CheckRoute(const PlayerController& player) {
        const std::string field = "component \"PlayerController\" field \"positions\"";
        std::vector<const PlayerPositions*> route;
        for (std::size_t i = 0; i < player.positions.size(); ++i) {
            if (const PlayerPositions* p = player.positions[i].Get())
                route.push_back(p);
            else
                Report(&player.node(), field.substr(0, field.size() - 1) + "[" + std::to_string(i) + "]\"",
                       "an empty entry");
        }
        if (route.empty())
            Report(&player.node(), field, "no player positions");
        else if (route.size() == 1)
            Report(&player.node(), field, "one position; a level needs one to shoot from and the empty last one");
        return route;
    }

    // --- one position -----------------------------------------------------------------------

    // The points the position uses once the level has started: the designer's, or its children.
    static const Node* CoverOf(const PlayerPositions& p) {
        return p.CoverPoint && p.AimPoint ? p.CoverPoint.Get() : p.node().FindChild(p.positionsNames.cover);
    }
    static const Node* AimOf(const PlayerPositions& p) {
        return p.CoverPoint && p.AimPoint ? p.AimPoint.Get() : p.node().FindChild(p.positionsNames.aim);
    }

    // The character must not stand inside a wall, and where it shoots from it needs something
    // next to its cover point to hide behind.
    void CheckFooting(const PlayerPositions& position, bool last) {
        const Node* cover = CoverOf(position);
        for (const Node* point : {cover, AimOf(position)}) {
            if (!point) continue;
            if (const Collider* wall = ObstacleNear(point->position() + Vector3{0, kWaistHeight, 0}, 0))
                Report(&position.node(), "its " + Quoted(point->name()) + " stands inside " + Quoted(wall->node().Path()));
        }
        if (last || !cover || ObstacleNear(cover->position() + Vector3{0, kWaistHeight, 0}, kCoverReach)) return;
        char reach[16];
        std::snprintf(reach, sizeof reach, "%g", static_cast<double>(kCoverReach));
        Report(&position.node(), std::string("nothing to hide behind within ") + reach +
                                     " m of its cover point (no collider on the Obstacle or Reflective layer)");
    }

    // A solid collider on the obstacle or reflective layer within `reach` of the point.
    const Collider* ObstacleNear(Vector3 point, float reach) const {
        static const int obstacle = Layers::NameToLayer("Obstacle");
        static const int reflective = Layers::NameToLayer("Reflective");
        for (const Collider* c : scene_.FindObjectsOfType<Collider>()) {
            const int layer = c->node().layer();
            if (!c->enabled() || c->isTrigger() || (layer != obstacle && layer != reflective)) continue;
            if (c->WorldGeometry().DistanceTo(point) <= reach) return c;
        }
        return nullptr;
    }

    void CheckPosition(const PlayerPositions& position, bool last) {
        const Node& node = position.node();
        // A position whose designer assigned both points keeps them; otherwise it takes its
        // children by name when the level starts.
        const bool assigned = position.CoverPoint && position.AimPoint;
        if (!assigned) {
            if (!node.FindChild(position.positionsNames.cover))
                Report(&node,
                       "no cover point: no child " + Quoted(position.positionsNames.cover) + " and none assigned");
            if (!node.FindChild(position.positionsNames.aim))
                Report(&node, "no aim point: no child " + Quoted(position.positionsNames.aim) + " and none assigned");
        }
        CheckFooting(position, last);
        if (last) {
            if (position.EnemyCount != 0)
                Report(&node, kEnemyCount,
                       "the last position must hold no guards, it holds " + std::to_string(position.EnemyCount));
            return;
        }
        if (position.EnemyCount < 1)
            Report(&node, kEnemyCount,
                   std::to_string(position.EnemyCount) +
                       " guards, so the player never leaves this position (only the last one is empty)");
        if (WaypointCount(position, assigned) == 0)
            Report(&node, "no waypoints to the next position: no active child " +
                              Quoted(position.positionsNames.waypoints) + " and none assigned");
    }

    static std::size_t WaypointCount(const PlayerPositions& position, bool assigned) {
        if (assigned || position.positionsNames.waypoints.empty())
            return static_cast<std::size_t>(std::count_if(position.Waypoints.begin(), position.Waypoints.end(),
                                                          [](const Ref<Node>& w) { return static_cast<bool>(w); }));
        const Node* root = position.node().FindChild(position.positionsNames.waypoints);
        return root && root->activeSelf() ? 1 : 0;
    }

    // Every hit counts as one guard out, so positions that wait for more guards than the level
    // holds can only be cleared by shooting the dead again.
    void CheckEnemyCounts(const std::vector<const PlayerPositions*>& route) {
        int wanted = 0;
        for (const PlayerPositions* p : route) wanted += std::max(p->EnemyCount, 0);
        const int guards = static_cast<int>(scene_.FindObjectsOfType<EnemyTarget>().size());
        if (wanted > guards)
            Report(nullptr, "the positions wait for " + std::to_string(wanted) + " guards but the level holds " +
                                std::to_string(guards));
        guards_ = guards;
    }

    // --- stars --------------------------------------------------------------------------------

    void CheckStars(const GameManager& manager) {
        const Node* node = &manager.node();
        const GameManager::LevelSettings& s = manager.levelSettings;
        auto field = [](std::string_view name) {
            return "component \"GameManager\" field \"levelSettings." + std::string(name) + "\"";
        };
        if (s.RemainingBullets < 1)
            Report(node, field("RemainingBullets"), std::to_string(s.RemainingBullets) + " bullets; a level needs one");
        if (s.twoStarsScore > s.threeStarsScore) {
            Report(node, field("twoStarsScore"),
                   std::to_string(s.twoStarsScore) + " is above threeStarsScore " + std::to_string(s.threeStarsScore));
            return;
        }
        if (s.RemainingBullets < 1) return;
        const long best = BestScore(manager);
        if (s.threeStarsScore > best)
            Report(node, field("threeStarsScore"),
                   std::to_string(s.threeStarsScore) + " is out of reach; the best score is " + std::to_string(best));
    }

    // Every guard killed, no alert, with the fewest or the most shots (the score is linear in
    // the shots, so the best is at one end): one shot can kill them all with the super shot.
    long BestScore(const GameManager& manager) const {
        const GameManager::LevelSettings& s = manager.levelSettings;
        const GameManager::ScoreList& points = manager.scoreList;
        const long bullets = s.RemainingBullets;
        const long fixed = static_cast<long>(s.Score) + static_cast<long>(guards_) * points.KillEnemy;
        auto withShots = [&](long shots) {
            return fixed + shots * points.Shoot + (bullets - shots) * points.RemainingBullet;
        };
        const long fewest = guards_ > 0 ? 1 : 0;
        return std::max(withShots(fewest), withShots(bullets));
    }

    // --- the camera -----------------------------------------------------------------------------

    // The camera stands still over the first position; while the player runs to a position
    // that is not the last it follows at its offset and stops where the run ends.
    void CheckCamera(const std::vector<const PlayerPositions*>& route) {
        const Camera* camera = nullptr;
        for (const Camera* c : scene_.FindObjectsOfType<Camera>())
            if (c->enabled() && c->node().CompareTag("MainCamera")) camera = c;
        if (!camera) {
            Report(nullptr, "no active camera tagged \"MainCamera\"");
            return;
        }
        const std::string unseen = Unseen(*camera, camera->node().position(), *route.front());
        if (!unseen.empty())
            Report(&camera->node(), "does not see the first position's " + unseen + " on a portrait screen");
        const auto* follow = camera->node().GetComponent<CameraController>();
        for (std::size_t k = 1; k + 1 < route.size(); ++k) {
            const Node* runEnd = LastWaypoint(*route[k - 1]);
            if (!follow || !runEnd) continue;
            const std::string missed = Unseen(*camera, runEnd->position() + follow->offset, *route[k]);
            if (!missed.empty())
                Report(&camera->node(), "after following the player to " + Quoted(route[k]->node().Path()) +
                                            ", does not see its " + missed + " on a portrait screen");
        }
    }

    // The names of the position's cover and aim points that a camera at `eye` does not see.
    static std::string Unseen(const Camera& camera, Vector3 eye, const PlayerPositions& position) {
        std::string unseen;
        for (const Node* point : {CoverOf(position), AimOf(position)}) {
            if (!point || Sees(camera, eye, point->position() + Vector3{0, kBodyHeight, 0})) continue;
            unseen += (unseen.empty() ? "" : ", ") + Quoted(point->name());
        }
        return unseen;
    }

    // Where the run from this position ends: its last waypoint, as the position collects them.
    static const Node* LastWaypoint(const PlayerPositions& position) {
        const bool assigned = position.CoverPoint && position.AimPoint;
        if (assigned || position.positionsNames.waypoints.empty()) {
            for (auto it = position.Waypoints.rbegin(); it != position.Waypoints.rend(); ++it)
                if (*it) return it->Get();
            return nullptr;
        }
        const Node* last = position.node().FindChild(position.positionsNames.waypoints);
        if (!last || !last->activeSelf()) return nullptr;
        // The last node of a depth-first walk: the last active child, again and again.
        for (bool deeper = true; deeper;) {
            deeper = false;
            const auto& children = last->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if ((*it)->activeSelf()) {
                    last = *it;
                    deeper = true;
                    break;
                }
        }
        return last;
    }

    static bool Sees(const Camera& camera, Vector3 eye, Vector3 world) {
        const Quaternion rotation = camera.node().rotation();
        const float depth = Vector3::Dot(world - eye, rotation * Vector3::forward());
        if (depth <= camera.nearClipPlane || depth >= camera.farClipPlane) return false;
        Matrix4 projection =
            Matrix4::Perspective(camera.fieldOfView, kLevelScreenAspect, camera.nearClipPlane, camera.farClipPlane);
        if (camera.orthographic) {
            const float h = camera.orthographicSize, w = h * kLevelScreenAspect;
            projection = Matrix4::Orthographic(-w, w, -h, h, camera.nearClipPlane, camera.farClipPlane);
        }
        const Vector3 ndc = (projection * Matrix4::LookFrom(eye, rotation)).MultiplyPoint(world);
        return std::fabs(ndc.x) <= 1 && std::fabs(ndc.y) <= 1;
    }

    const Scene& scene_;
    std::vector<LevelProblem> problems_;
    int guards_ = 0;
};

}  // namespace

std::string Quoted(std::string_view name) {
    // Built by appending: gcc 12 misreads the temporaries of "\"" + name + "\"" (-Wrestrict).
    std::string quoted(1, '"');
    quoted.append(name);
    quoted.push_back('"');
    return quoted;
}

std::string LevelProblem::Line(const std::string& file) const {
    std::string where;
    if (!node.empty()) where = "node " + Quoted(node);
    if (!field.empty()) where += (where.empty() ? "" : " ") + field;
    return file + ": " + (where.empty() ? "" : where + ": ") + problem;
}

std::vector<LevelProblem> ValidateLevel(const Scene& scene) { return Checker(scene).Run(); }

}  // namespace hm

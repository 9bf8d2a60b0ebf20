/*
 * Plays one candidate run of a level inside this process, with no window, and reports what
 * happened. RunLevel starts the game, feeds it the scripted input frame by frame, advances the
 * engine by a fixed step and hands the scene to RunWatcher, which fills the RunResult and decides
 * when to stop. A run counts as ready once the player is back in cover with bullets left, guards
 * to face and nothing in flight; the totals of that moment are kept apart from those at the end.
 * The muzzle offset and the fans of preview paths come last, because drawing the fans switches the
 * guards off. Game state sits in global instances and shared assets, so runs must follow one
 * another and each clears the assets behind it.
 */
#include "solver/level_run.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "enemy/enemy_target.hpp"
#include "enemy/people_controller.hpp"
#include "hud/game_ui_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/app/command_line.hpp"
#include "platform/app/engine.hpp"
#include "platform/app/input_script.hpp"
#include "platform/app/shell.hpp"
#include "platform/app/startup.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "player/player_controller.hpp"
#include "player/player_positions.hpp"
#include "player/player_shooting.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "projectile/aim_queries.hpp"
#include "projectile/player_aim_trajectory.hpp"
#include "projectile/projectile_controller.hpp"

namespace hm::solver {
namespace {

// One straight piece of the way a bullet flew within a frame; both ends may be the same point when
// the bullet did not move.
struct Segment {
    Vector3 from;
    Vector3 to;
};

// The nearest point of the segment to `point`, as the parameter along it.
float NearestParameter(const Segment& s, Vector3 point) {
    // Projects the point onto the line through the segment, then keeps the result on the segment.
    // From x = 0 to x = 2 with the point at x = 3, t is 6 / 4 = 1.5 and is clamped to 1, the far
    // end.
    const Vector3 along = s.to - s.from;
    const Vector3 offset = point - s.from;
    const float lengthSquared = along.x * along.x + along.y * along.y + along.z * along.z;
    // A bullet that stood still gives a segment of no length; returning its start avoids dividing
    // by zero.
    if (lengthSquared < 1e-12f) return 0;
    const float t = (offset.x * along.x + offset.y * along.y + offset.z * along.z) / lengthSquared;
    return std::clamp(t, 0.0f, 1.0f);
}

Vector3 At(const Segment& s, float t) { return s.from + (s.to - s.from) * t; }

float Distance(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Searches depth first, the node itself before its children, and returns the first one tagged as a
// head, or null when the tree has none. Callers must allow for null.
const Node* HeadZone(const Node& node) {
    if (node.CompareTag("enemy_head")) return &node;
    for (const Node* child : node.children())
        if (const Node* head = HeadZone(*child)) return head;
    return nullptr;
}

// Null when the index lies outside the list or the entry refers to nothing, so each caller tests
// the result before reading the position.
const PlayerPositions* CurrentPosition(const PlayerController& player) {
    const int index = player.currentPositionIndex;
    if (index < 0 || index >= static_cast<int>(player.positions.size())) return nullptr;
    return player.positions[static_cast<std::size_t>(index)].Get();
}

// A bullet followed from frame to frame: where it was and which point of its path it was
// heading for, so that the path it flew in between (corners included) is known exactly.
struct TrackedBullet {
    Vector3 position;
    // Index 0 is where the path begins, so the first point a bullet can be heading for is 1.
    int targetIndex = 1;
    // Tells one flight from another: a bullet object found again with a different first point is
    // treated as a new shot.
    Vector3 firstPoint;
    bool judged = false;  // fired by the shot being judged
};

// Start is called once before the first step, AfterFrame after each step and Finish once after the
// last. The request and the result are held by reference, so both must outlive the watcher.
class RunWatcher {
public:
    RunWatcher(const RunRequest& request, RunResult& result) : request_(request), result_(result) {}

    // Takes the baselines that later readings are measured against: the guard count gives the
    // kills, the score gives the alerts, and the projectiles already in the scene are left out of
    // the tracking.
    void Start(const Scene& scene) {
        result_.guards = static_cast<int>(EnemyTarget::AllActive(scene).size());
        for (const ProjectileController* bullet : scene.FindObjectsOfType<ProjectileController>(true))
            atStart_.push_back(bullet);
        if (const GameManager* manager = GameManager::Instance.Get()) initialScore_ = manager->levelSettings.Score;
        for (const std::string& key : StockKeys()) result_.stockAtStart[key] = ZorvikPlayerPrefs::GetInt(key);
    }

    // Reads the game after a frame; false once the run has seen what it came for.
    bool AfterFrame(long frame, const Scene& scene) {
        // FollowBullets has to come before IsReady, which reads the in-flight flag it sets, and
        // ReadLevel before the tests below, which use this frame's outcome and kills.
        result_.endFrame = frame;
        FollowBullets(frame, scene);
        ReadBystanders(scene);
        ReadLevel(scene);
        if (result_.outcome == "won") {
            if (!result_.wonFrame) result_.wonFrame = frame;
            return false;
        }
        if (result_.outcome == "lost") return false;
        // Frames count from 1, so 0 means not ready yet. The first ready frame is kept, and the
        // totals copied here stay fixed while the run goes on through the lookahead.
        if (!result_.readyFrame && IsReady(frame)) {
            result_.readyFrame = frame;
            result_.alertsAtReady = result_.alerts;
            result_.scoreAtReady = result_.score;
            ReadReadyState();
        }
        // Stops following the kills at the release frame: with a release at 100 it keeps the count
        // seen after frame 99, so that any kill from frame 100 on makes the shot count as a hit.
        if (frame < request_.judgedRelease) killsBeforeShot_ = result_.kills;
        if (result_.readyFrame && request_.recordGuards) RecordGuards(scene);
        // A shot that killed nobody sets nothing off worth watching: its verdict is in.
        const bool missed = request_.judgedRelease > 0 && result_.kills == killsBeforeShot_;
        // A request to record guards overrides this early stop, since the tracks need the frames
        // of the lookahead.
        if (result_.readyFrame && missed && !request_.recordGuards) return false;
        // Ready at frame 100 with a lookahead of 240, the run goes on through frame 340 and stops
        // there.
        return !(result_.readyFrame && frame >= result_.readyFrame + request_.lookahead);
    }

    // The judged shot's nearest miss of a guard still standing at the end: how far it was
    // from one more kill.
    void Finish(const Scene& scene) {
        // A run that never became ready uses its final totals as the ready ones, so that the score
        // potential worked out from them still has a base.
        if (!result_.readyFrame) {
            result_.alertsAtReady = result_.alerts;
            result_.scoreAtReady = result_.score;
        }
        // Takes the smallest miss over the guards left alive. A guard no judged bullet was
        // measured against has no entry and leaves the result as it was.
        for (const EnemyTarget* enemy : EnemyTarget::AllActive(scene)) {
            auto miss = misses_.find(enemy);
            if (!enemy->IsDead() && miss != misses_.end()) result_.headMiss = std::min(result_.headMiss, miss->second);
        }
    }

private:
    // A bystander is hit when the game says so: a bullet met its body.
    void ReadBystanders(const Scene& scene) {
        // The first hit found is final: later frames neither search again nor change the name.
        if (result_.bystanderHit) return;
        for (const PeopleController* person : scene.FindObjectsOfType<PeopleController>(true)) {
            if (!person->WasHit()) continue;
            result_.bystanderHit = true;
            result_.bystanderName = person->node().Path();
            return;
        }
    }

    void ReadLevel(const Scene& scene) {
        const GameManager* manager = GameManager::Instance.Get();
        const PlayerController* player = PlayerController::Instance.Get();
        const GameUiController* hud = manager ? manager->gameUiController() : GameUiController::Instance.Get();
        if (player) {
            result_.positionIndex = player->currentPositionIndex;
            // The shape a shot flew is the one selected before it: the shot that spends the
            // last of a stock sets the selector back to straight in the same frame. So is
            // the shape the HUD showed the player when letting go.
            if (player->ShotsFired() > result_.shots) {
                result_.firedShapes.push_back(shapeBefore_);
                result_.hudShapes.push_back(ShotShapeName(hudBefore_));
                result_.shots = player->ShotsFired();
            }
            shapeBefore_ = FiredShape(*player);
        }
        if (hud) hudBefore_ = ShownShape(*hud);
        // Kills are the guards counted at the start less those both active and alive now, so a
        // guard that drops out of the active list counts as killed too.
        int living = 0;
        for (const EnemyTarget* enemy : EnemyTarget::AllActive(scene)) living += enemy->IsDead() ? 0 : 1;
        result_.kills = result_.guards - living;
        // Read before the outcome is refreshed: alerts are worked out only when the run was
        // undecided both before and after this frame, as the end bonus would spoil the sum.
        const bool settled = result_.outcome != "none";
        if (hud) {
            result_.outcome = GameUiController::OutcomeName(hud->outcome());
            result_.stars = hud->stars();
        }
        if (manager) {
            result_.score = manager->levelSettings.Score;
            result_.remainingBullets = manager->levelSettings.RemainingBullets;
            // The score is shots and kills less the alert penalties, until the end adds the bonus
            // of the bullets left: the alerts follow, even when a kill lands in the same frame.
            const GameManager::ScoreList& points = manager->scoreList;
            if (!settled && result_.outcome == "none" && points.EnemyTracking > 0) {
                // Suppose the level starts at 0, a shot earns 10, a kill 100 and an alert costs
                // 50. Two shots and one kill should give 120; a score of 70 is 50 short, so there
                // was one alert. The maximum keeps the count from falling, and the test above
                // keeps the divisor from being zero.
                const int earned = initialScore_ + result_.shots * points.Shoot + result_.kills * points.KillEnemy;
                result_.alerts = std::max(result_.alerts, (earned - result_.score) / points.EnemyTracking);
            }
        }
    }

    // The trajectory type alone does not tell the two curves apart, so the curve direction is read
    // as well. The names match those ShotShapeName gives for the HUD's shape, which makes the two
    // lists comparable.
    static std::string FiredShape(const PlayerController& player) {
        switch (player.GetTrajectoryType()) {
            case TrajectoryType::Linear: return ShotShapeName(ShotShape::Straight);
            case TrajectoryType::Reflective: return ShotShapeName(ShotShape::Bounce);
            case TrajectoryType::Curved:
                return ShotShapeName(player.GetTrajectoryCurvedDirection() == TrajectoryCurveDirection::Left
                                         ? ShotShape::CurveLeft
                                         : ShotShape::CurveRight);
        }
        return ShotShapeName(ShotShape::Straight);
    }

    bool IsReady(long frame) const {
        // A release at 100 with 10 settle frames rules out readiness before frame 110, so the
        // judged shot has time to appear and take effect. With no judged release there is no such
        // wait.
        if (request_.judgedRelease > 0 && frame < request_.judgedRelease + request_.settleFrames) return false;
        if (bulletsInFlight_) return false;
        const PlayerController* player = PlayerController::Instance.Get();
        const GameManager* manager = GameManager::Instance.Get();
        // Cover is the state required between shots; a player in any other state is not at a
        // decision point.
        if (!player || !manager || player->State() != PlayerState::Cover) return false;
        if (manager->levelSettings.RemainingBullets <= 0) return false;
        const PlayerPositions* position = CurrentPosition(*player);
        // A position without guards to face is no place to choose a shot, so the run goes on until
        // the player stands at one that has some.
        return position && position->EnemyCount > 0;
    }

    // The shape the HUD's selector shows: the one of its four buttons that is active.
    static ShotShape ShownShape(const GameUiController& hud) {
        const auto& buttons = hud.trajectoryTypeButtons;
        const std::pair<const Ref<Node>*, ShotShape> shown[] = {
            {&buttons.LinearTrajectoryBtn, ShotShape::Straight},
            {&buttons.ReflectedTrajectoryBtn, ShotShape::Bounce},
            {&buttons.CurvedTrajectoryBtn, ShotShape::CurveLeft},
            {&buttons.CurvedTrajectoryInvertedBtn, ShotShape::CurveRight}};
        // With no button active the answer is straight; if several were active, the last in the
        // list would win.
        ShotShape showing = ShotShape::Straight;
        for (const auto& [button, shape] : shown)
            if (const Node* node = button->Get(); node && node->activeSelf()) showing = shape;
        return showing;
    }

    // Called once, on the ready frame, so the HUD state and the aim point belong to that moment
    // and not to the end of the run. What cannot be found is left as it was in the result.
    void ReadReadyState() {
        const PlayerController* player = PlayerController::Instance.Get();
        if (const GameUiController* hud = GameUiController::Instance.Get()) result_.hud.shownShape = ShownShape(*hud);
        if (const PlayerShooting* shooting = player ? player->Shooting() : nullptr) {
            result_.hud.silenceArmed = shooting->IsInSilenceMode;
            result_.hud.superArmed = shooting->IsInSuperShootMode;
        }
        const PlayerPositions* position = player ? CurrentPosition(*player) : nullptr;
        if (const Node* aim = position ? position->AimPoint.Get() : nullptr) {
            const Vector3 p = aim->position();
            result_.aimPoint = {p.x, p.y, p.z};
        }
    }

    // Adds one x, y, z triple per guard and frame, beginning with the ready frame, so the head n
    // frames later starts at index 3n of its track. A guard's track is chosen by its place in the
    // active list, so that list must keep its order and length throughout the recording.
    void RecordGuards(const Scene& scene) {
        const std::vector<EnemyTarget*> enemies = EnemyTarget::AllActive(scene);
        if (result_.guardHeads.size() < enemies.size()) result_.guardHeads.resize(enemies.size());
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const Node* head = enemies[i]->IsDead() ? nullptr : HeadZone(enemies[i]->node());
            // Dead guards and guards without a head zone still get a triple, of NaN, so that the
            // tracks stay in step with the frames.
            const Vector3 p = head ? head->position() : Vector3{NAN, NAN, NAN};
            result_.guardHeads[i].insert(result_.guardHeads[i].end(), {p.x, p.y, p.z});
        }
    }

    // Rebuilds the table of bullets from those found this frame, which drops the ones that are
    // gone, and works out whether any is still flying. For judged bullets it also measures how
    // near they came to the living guards' heads.
    void FollowBullets(long frame, const Scene& scene) {
        std::vector<std::pair<const EnemyTarget*, Vector3>> heads;
        for (const EnemyTarget* enemy : EnemyTarget::AllActive(scene))
            if (const Node* head = enemy->IsDead() ? nullptr : HeadZone(enemy->node())) heads.emplace_back(enemy, head->position());

        std::map<const ProjectileController*, TrackedBullet> seen;
        bulletsInFlight_ = false;
        for (const ProjectileController* bullet : scene.FindObjectsOfType<ProjectileController>()) {
            if (std::find(atStart_.begin(), atStart_.end(), bullet) != atStart_.end()) continue;
            const ProjectileMovement* movement = bullet->movement.Get();
            // Without a movement or a path there is nothing to follow, and path.front() below
            // needs at least one point.
            if (!movement || movement->pathPositions().empty()) continue;
            const std::vector<Vector3>& path = movement->pathPositions();
            TrackedBullet tracked;
            auto known = bullets_.find(bullet);
            // The address alone does not prove it is the same flight, since an object or its
            // memory may be used again; the start of the path must match as well.
            if (known != bullets_.end() && Distance(known->second.firstPoint, path.front()) < 1e-4f) {
                tracked = known->second;
            } else {
                tracked.position = path.front();
                tracked.firstPoint = path.front();
                // Decided when a flight is first seen and then carried along with the record: with
                // a release at 100, bullets first seen on frame 99 or before are never judged.
                tracked.judged = request_.judgedRelease > 0 && frame >= request_.judgedRelease;
            }
            // The path flown since the last frame: through every corner passed on the way.
            std::vector<Segment> flown;
            Vector3 from = tracked.position;
            // The movement's index is capped at the path's size, so the loop below cannot read
            // past the last point.
            const int target = std::min(movement->targetIndex(), static_cast<int>(path.size()));
            // If the bullet was heading for point 1 and is now heading for point 3, it passed
            // points 1 and 2: two segments end there, and the last runs from point 2 to where it
            // is now. A straight line from the old place to the new one would cut the corners.
            for (int i = std::max(tracked.targetIndex, 1); i < target; ++i) {
                flown.push_back({from, path[static_cast<std::size_t>(i)]});
                from = path[static_cast<std::size_t>(i)];
            }
            const Vector3 now = bullet->node().position();
            flown.push_back({from, now});
            if (tracked.judged) MeasureMisses(flown, heads);
            tracked.position = now;
            // Never moves backwards, so a corner already passed is not added to the path twice.
            tracked.targetIndex = std::max(tracked.targetIndex, target);
            seen[bullet] = tracked;
            // A single moving bullet that has not reached its target is enough to hold back
            // readiness.
            bulletsInFlight_ = bulletsInFlight_ || (movement->canMove() && !movement->ReachedToTargetPoint());
        }
        bullets_ = std::move(seen);
    }

    // Compares the whole path of the frame with each head where it stands at the end of that
    // frame, and keeps the smallest distance per guard over the run.
    void MeasureMisses(const std::vector<Segment>& flown, const std::vector<std::pair<const EnemyTarget*, Vector3>>& heads) {
        for (const Segment& s : flown) {
            for (const auto& [guard, head] : heads) {
                const float miss = Distance(At(s, NearestParameter(s, head)), head);
                auto known = misses_.find(guard);
                if (known == misses_.end()) misses_[guard] = miss;
                else known->second = std::min(known->second, miss);
            }
        }
    }

    const RunRequest& request_;
    RunResult& result_;
    std::vector<const ProjectileController*> atStart_;  // templates the shots clone, never fired
    std::map<const ProjectileController*, TrackedBullet> bullets_;
    // The nearest any judged bullet came to each guard's head, kept by guard.
    std::map<const EnemyTarget*, float> misses_;
    // Set anew by FollowBullets each frame and read by IsReady in the same frame.
    bool bulletsInFlight_ = false;
    int initialScore_ = 0;
    // The kills as of the last frame before the judged release.
    int killsBeforeShot_ = 0;
    // The shape selected at the end of the previous frame, which is the one a shot seen now was
    // fired with.
    std::string shapeBefore_ = ShotShapeName(ShotShape::Straight);
    ShotShape hudBefore_ = ShotShape::Straight;
};

// The muzzle's place in the aim's own frame: forward along the joystick's aim, to its right, up.
void MeasureMuzzle(RunResult& result) {
    const PlayerController* player = PlayerController::Instance.Get();
    const Node* muzzle = player ? player->shootPoint.Get() : nullptr;
    const Joystick* stick = player ? player->joystick.Get() : nullptr;
    // Measured only while the player is aiming (the Pick state); otherwise result.muzzle is left
    // alone.
    if (!muzzle || !stick || player->State() != PlayerState::Pick) return;
    const float length = std::hypot(stick->LastDragHorizontal, stick->LastDragVertical);
    // A stick that was hardly dragged has no direction, and dividing by its length would give
    // nonsense.
    if (length < 1e-3f) return;
    const float ax = stick->LastDragHorizontal / length;
    const float az = stick->LastDragVertical / length;
    const Vector3 offset = muzzle->position() - player->node().position();
    // Splits the offset along the aim (ax, az) and along its right-hand side (az, -ax). With the
    // aim at (1, 0) and an offset of x 0.5, y 1.2, z -0.2, the muzzle is 0.5 forward, 0.2 to the
    // right and 1.2 up. DrawFans turns this back into world space, so both must use the same axes
    // and order.
    result.muzzle = {offset.x * ax + offset.z * az, offset.x * az - offset.z * ax, offset.y};
}

// At most this many points of a curve are sent back: enough to aim along, small to send.
constexpr std::size_t kFanPointsPerPath = 48;

// Keeps x and z and drops the height. The stride is rounded up: 101 points give (101 + 47) / 48 =
// 3, so points 0, 3, ... 99 are taken.
std::vector<float> FlatPath(const std::vector<Vector3>& points) {
    std::vector<float> flat;
    const std::size_t stride = points.size() > kFanPointsPerPath ? (points.size() + kFanPointsPerPath - 1) / kFanPointsPerPath : 1;
    for (std::size_t i = 0; i < points.size(); i += stride) flat.insert(flat.end(), {points[i].x, points[i].z});
    // The end of the path matters for aiming, so it is added when the stride steps over it: of 101
    // points the last has index 100, which 3 does not divide. With 100 points index 99 is already
    // in.
    if (!points.empty() && (points.size() - 1) % stride != 0) flat.insert(flat.end(), {points.back().x, points.back().z});
    return flat;
}

// The game's preview of each shape at every degree, from the aim point. Guards and bystanders
// leave the world first, so that a path shows where the walls and mirrors send a bullet, not
// where a guard happened to stand; the run is over, nothing else reads the scene.
void DrawFans(Scene& scene, const std::vector<float>& muzzleOffset, RunResult& result) {
    PlayerController* player = PlayerController::Instance.Get();
    PlayerAimTrajectory* trajectory = player ? player->trajectory.Get() : nullptr;
    const PlayerPositions* position = player ? CurrentPosition(*player) : nullptr;
    const Node* aim = position ? position->AimPoint.Get() : nullptr;
    // Checked before anything in the scene is changed; without a trajectory, an aim point or all
    // three offsets the fans stay empty.
    if (!trajectory || !aim || muzzleOffset.size() < 3) return;
    for (EnemyTarget* enemy : EnemyTarget::AllActive(scene)) enemy->node().SetActive(false);
    for (PeopleController* person : scene.FindObjectsOfType<PeopleController>()) person->node().SetActive(false);
    const PhysicsAimQueries world(scene);
    // The curve settings are shared and the loop overwrites their direction, so the old value is
    // kept here and put back at the end.
    const TrajectoryCurveDirection direction = trajectory->curveSettings.direction;
    result.fans.assign(kShotShapeCount, {});
    for (int shape = 0; shape < kShotShapeCount; ++shape) {
        for (int step = 0; step < kFanSteps; ++step) {
            // Step 0 points along +x and the angle grows towards +z, so a step's index doubles as
            // its direction; a reader of the fans has to use the same convention.
            const float radians = static_cast<float>(step) * 2.0f * static_cast<float>(M_PI) / kFanSteps;
            const float h = std::cos(radians);
            const float v = std::sin(radians);
            // Turns the muzzle's forward, right and up offsets to this aim, the reverse of
            // MeasureMuzzle, so that each path starts where the muzzle would be when aiming that
            // way.
            const Vector3 from = aim->position() + Vector3{h, 0, v} * muzzleOffset[0] + Vector3{v, 0, -h} * muzzleOffset[1] +
                                 Vector3{0, muzzleOffset[2], 0};
            std::vector<Vector3> points;
            switch (static_cast<ShotShape>(shape)) {
                case ShotShape::Straight: points = trajectory->LinearPath(from, h, v, world); break;
                case ShotShape::Bounce: points = trajectory->ReflectivePath(from, h, v, world); break;
                case ShotShape::CurveLeft:
                case ShotShape::CurveRight:
                    trajectory->curveSettings.direction = static_cast<ShotShape>(shape) == ShotShape::CurveLeft
                                                              ? TrajectoryCurveDirection::Left
                                                              : TrajectoryCurveDirection::Right;
                    points = trajectory->CurvedPath(from, h, v, world);
                    break;
            }
            result.fans[static_cast<std::size_t>(shape)].push_back(FlatPath(points));
        }
    }
    trajectory->curveSettings.direction = direction;
}

// JSON has no NaN, so a missing coordinate is written as null; Floats turns it back.
Json Vector(const std::vector<float>& values) {
    Json list = Json::array();
    for (float v : values) list.push_back(std::isnan(v) ? Json(nullptr) : Json(v));
    return list;
}

// Anything that is not a number becomes NaN instead of being skipped, which keeps the pairs and
// triples aligned. A value that is not a list gives an empty vector.
std::vector<float> Floats(const Json& list) {
    std::vector<float> values;
    if (!list.is_array()) return values;
    for (const Json& v : list) values.push_back(v.is_number() ? v.get<float>() : NAN);
    return values;
}

}  // namespace

// The list is built on the first call and lives as long as the process, so the returned reference
// stays valid. The stock at the start and at the end are read by these same keys.
const std::vector<std::string>& StockKeys() {
    static const std::vector<std::string> keys = {
        std::string(PlayerPrefsKeys::SilenceShoots), std::string(PlayerPrefsKeys::ReflectedShoots),
        std::string(PlayerPrefsKeys::CurvedShoots), std::string(PlayerPrefsKeys::Slowmotion),
        std::string(PlayerPrefsKeys::SuperShoot)};
    return keys;
}

// Sets the asset root, which RunLevel does not set itself, so this must come before the first run.
// Console output is cut down to errors.
void PrepareProcess(const std::string& assets) {
    AssetDatabase::SetRoot(assets);
    Log::SetConsoleLevel(LogLevel::Error);
}

// Failures come back in result.error and not as exceptions raised here: a failed startup hook,
// script or scene load skips the play, yet the shutdown hooks and the clearing of the assets still
// follow.
RunResult RunLevel(const RunRequest& request) {
    CommandLine options;
    options.headless = true;
    options.sceneFile = request.level;
    options.seed = request.seed;
    options.profilePath = ":memory:";  // a new player's profile, every run
    PrepareRun(options);  // what the game's own start does before a run

    RunResult result;
    if (std::string error = RunStartupHooks(options); !error.empty()) {
        result.error = error;
    } else {
        // The engine lives inside this block so that it is destroyed before the shutdown hooks run
        // and the assets are cleared.
        Engine engine;
        InputScript script;
        std::string scriptError;
        // The script goes through the game's own loader as text, so a candidate must pass the same
        // parsing as a script file.
        if (!script.LoadText(request.script.dump(), "candidate", scriptError)) {
            result.error = scriptError;
        } else if (std::string loadError = LoadStartScene(options); !loadError.empty()) {
            result.error = loadError;
        } else if (Scene* scene = SceneManager::GetActiveScene()) {
            RunWatcher watcher(request, result);
            watcher.Start(*scene);
            for (long frame = 1; frame <= request.maxFrames; ++frame) {
                // One frame of a proof is one step of the game, whatever display it is played on.
                script.PushFrame(frame);
                engine.Step(Engine::kStepSeconds);
                // A step may change the active scene, so the pointer is fetched again; if none is
                // left, the measurements after the loop are skipped.
                scene = SceneManager::GetActiveScene();
                if (!scene || !watcher.AfterFrame(frame, *scene)) break;
            }
            if (scene) {
                // Finish needs the guards still active and DrawFans switches them off, so this
                // order must stay.
                watcher.Finish(*scene);
                MeasureMuzzle(result);
                if (!request.fanMuzzle.empty()) DrawFans(*scene, request.fanMuzzle, result);
            }
        }
        for (const std::string& key : StockKeys()) result.stock[key] = ZorvikPlayerPrefs::GetInt(key);
        const GameManager* manager = GameManager::Instance.Get();
        const int bonus = manager ? manager->scoreList.RemainingBullet : 0;
        if (manager) result.threeStarsScore = manager->levelSettings.threeStarsScore;
        // A won score already holds the bonus for bullets left. Otherwise that bonus is added to
        // the score at the ready point: 300 with 4 bullets left at 50 each gives 500.
        result.scorePotential =
            result.outcome == "won" ? result.score : result.scoreAtReady + result.remainingBullets * bonus;
    }
    RunShutdownHooks();
    // Settings assets carry run state (the shot's shape lives on the shared trajectory): the
    // next run starts from the files again, as a new process would.
    AssetDatabase::Clear();
    return result;
}

// The key names here and in FromJson must stay the same: a key that is renamed on one side is
// silently replaced by its default on the other.
Json RunRequest::ToJson() const {
    return Json{{"level", level},
                {"seed", seed},
                {"script", script},
                {"judged_release", judgedRelease},
                {"settle", settleFrames},
                {"lookahead", lookahead},
                {"max_frames", maxFrames},
                {"record_guards", recordGuards},
                {"fan_muzzle", fanMuzzle}};
}

// A missing key takes the default given here, so a short request with just a level and a script is
// complete. The default covers absence only, not a value of the wrong type.
RunRequest RunRequest::FromJson(const Json& json) {
    RunRequest r;
    r.level = json.value("level", "");
    r.seed = json.value("seed", 1ULL);
    r.script = json.value("script", Json::array());
    r.judgedRelease = json.value("judged_release", 0L);
    r.settleFrames = json.value("settle", 10L);
    r.lookahead = json.value("lookahead", 240L);
    r.maxFrames = json.value("max_frames", 20000L);
    r.recordGuards = json.value("record_guards", false);
    r.fanMuzzle = Floats(json.value("fan_muzzle", Json::array()));
    return r;
}

// Guard heads are written as one flat list per guard, and fans as shape, then aim step, then a
// flat list of x, z pairs. The nesting carries no labels, so the order is the meaning.
Json RunResult::ToJson() const {
    Json heads = Json::array();
    for (const auto& track : guardHeads) heads.push_back(Vector(track));
    Json fanList = Json::array();
    for (const auto& fan : fans) {
        Json paths = Json::array();
        for (const auto& path : fan) paths.push_back(Vector(path));
        fanList.push_back(std::move(paths));
    }
    return Json{{"error", error},
                {"outcome", outcome},
                {"stars", stars},
                {"score", score},
                {"remaining_bullets", remainingBullets},
                {"shots", shots},
                {"guards", guards},
                {"kills", kills},
                {"alerts", alerts},
                {"alerts_at_ready", alertsAtReady},
                {"score_at_ready", scoreAtReady},
                {"position_index", positionIndex},
                {"bystander_hit", bystanderHit},
                {"bystander", bystanderName},
                {"end_frame", endFrame},
                {"ready_frame", readyFrame},
                {"won_frame", wonFrame},
                {"head_miss", headMiss},
                {"hud", hud.ToJson()},
                {"fired_shapes", firedShapes},
                {"hud_shapes", hudShapes},
                {"stock", stock},
                {"stock_at_start", stockAtStart},
                {"three_stars", threeStarsScore},
                {"score_potential", scorePotential},
                {"guard_heads", heads},
                {"aim_point", Vector(aimPoint)},
                {"muzzle", Vector(muzzle)},
                {"fans", fanList}};
}

RunResult RunResult::FromJson(const Json& json) {
    RunResult r;
    r.error = json.value("error", "");
    r.outcome = json.value("outcome", "none");
    r.stars = json.value("stars", 0);
    r.score = json.value("score", 0);
    r.remainingBullets = json.value("remaining_bullets", 0);
    r.shots = json.value("shots", 0);
    r.guards = json.value("guards", 0);
    r.kills = json.value("kills", 0);
    r.alerts = json.value("alerts", 0);
    r.alertsAtReady = json.value("alerts_at_ready", 0);
    r.scoreAtReady = json.value("score_at_ready", 0);
    r.positionIndex = json.value("position_index", 0);
    r.bystanderHit = json.value("bystander_hit", false);
    r.bystanderName = json.value("bystander", "");
    r.endFrame = json.value("end_frame", 0L);
    r.readyFrame = json.value("ready_frame", 0L);
    r.wonFrame = json.value("won_frame", 0L);
    // The large default reads as a shot nowhere near a head, so a result without the key never
    // looks like a near miss.
    r.headMiss = json.value("head_miss", 1e9f);
    r.hud = HudState::FromJson(json.value("hud", Json::object()));
    r.firedShapes = json.value("fired_shapes", std::vector<std::string>{});
    r.hudShapes = json.value("hud_shapes", std::vector<std::string>{});
    r.stock = json.value("stock", Json::object());
    r.stockAtStart = json.value("stock_at_start", Json::object());
    r.threeStarsScore = json.value("three_stars", 0);
    r.scorePotential = json.value("score_potential", 0);
    // The key is tested first because indexing a const JSON object needs the key to exist.
    if (json.contains("guard_heads") && json["guard_heads"].is_array())
        for (const Json& track : json["guard_heads"]) r.guardHeads.push_back(Floats(track));
    r.aimPoint = Floats(json.value("aim_point", Json::array()));
    r.muzzle = Floats(json.value("muzzle", Json::array()));
    if (json.contains("fans") && json["fans"].is_array()) {
        for (const Json& fan : json["fans"]) {
            std::vector<std::vector<float>> paths;
            if (fan.is_array())
                for (const Json& path : fan) paths.push_back(Floats(path));
            // Added even when the entry was not a list, so that each fan keeps the index of its
            // shape.
            r.fans.push_back(std::move(paths));
        }
    }
    return r;
}

}  // namespace hm::solver

// One run of a level by the game itself, in this process: the level loaded with the calls a
// headless run makes, a fresh in-memory profile (a new player's defaults), the candidate input
// script pushed frame by frame from frame 0, and the game's own state read after every frame:
// the player, the level manager, the HUD's outcome and stars, the bullets in flight.
//
// The engine keeps its state in globals (the scene manager, the asset database, time, input,
// the profile), so one process runs one level at a time; the solver runs candidates side by
// side in forked worker processes, never in threads.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"
#include "solver/shot.hpp"

namespace hm::solver {

struct RunRequest {
    std::string level;  // as --scene-file takes it
    unsigned long long seed = 1;
    Json script = Json::array();  // the input script, from frame 0
    // The release frame of the shot being judged (0: the script fires none, as at the start).
    long judgedRelease = 0;
    // Frames after that release before the player counts as ready again (who is back in cover
    // with no bullet of theirs in flight): short, since a next guard may have to fall before it
    // finds the first one's body.
    long settleFrames = 10;
    // Frames the run goes on once the player is ready again, watching what the shot set off.
    long lookahead = 240;
    long maxFrames = 20000;
    // Record each guard's head, every frame of the lookahead (a probe for aiming).
    bool recordGuards = false;
    // At the end, the path of every shape at every whole degree of aim from the position's aim
    // point, the muzzle this far from it (forward along the aim, to its right, up): the game's
    // own preview of where a bullet would fly, walls and mirrors included.
    std::vector<float> fanMuzzle;

    Json ToJson() const;
    static RunRequest FromJson(const Json& json);
};

struct RunResult {
    std::string error;          // the level did not load (the loader's line)
    std::string outcome = "none";  // "won", "lost" or "none", as the HUD settled it
    int stars = 0;
    int score = 0;
    int remainingBullets = 0;
    int shots = 0;
    int guards = 0;  // guards in the level at its start
    int kills = 0;
    int alerts = 0;  // times the alert penalty was taken
    // When the player got ready again (or at the end, if never): the alerts and the score the
    // judged shot itself brought; what the lookahead adds to them comes later, from guards
    // that find a body or walk into the noise, which the next shot may still prevent.
    int alertsAtReady = 0;
    int scoreAtReady = 0;
    int positionIndex = 0;
    bool bystanderHit = false;
    std::string bystanderName;
    long endFrame = 0;    // the last frame run
    long readyFrame = 0;  // the first frame the player may act after the judged shot (0: never)
    long wonFrame = 0;    // the frame the level was won (0: not won)
    // How near the judged shot's bullet came to the head of a guard still standing at the
    // end, in metres (a large number when it fired no bullet or no guard stands).
    float headMiss = 1e9f;
    HudState hud;  // the HUD when the player got ready
    std::vector<std::string> firedShapes;  // the shape of each shot fired, in order
    std::vector<std::string> hudShapes;    // the shape the HUD showed at each release, in order
    Json stock = Json::object();           // the profile's special stock at the end
    Json stockAtStart = Json::object();    // and when the level started
    int threeStarsScore = 0;  // the level manager's threshold
    // The score when the player got ready again, with every bullet left paid at its end bonus
    // (the final score once won).
    int scorePotential = 0;
    int LateAlerts() const { return alerts - alertsAtReady; }
    // The probe's record: for each guard, its head's x, y, z each frame of the lookahead
    // (NaN once dead), and the aim point of the player's position.
    std::vector<std::vector<float>> guardHeads;
    std::vector<float> aimPoint;
    // Where the muzzle stood at the end while the player aimed (forward, right, up from the
    // player along the aim); empty when not aiming.
    std::vector<float> muzzle;
    // The fan asked for: for each shape, for each degree, the path's points as x, z pairs.
    std::vector<std::vector<std::vector<float>>> fans;

    Json ToJson() const;
    static RunResult FromJson(const Json& json);
};

// Points the process's asset folder at `assets` and keeps the game's console quiet but for
// errors (every candidate would repeat the same warnings).
void PrepareProcess(const std::string& assets);

RunResult RunLevel(const RunRequest& request);

// Degrees between two paths of a fan.
constexpr int kFanSteps = 360;

// The profile keys of the five special stocks, in the report's order.
const std::vector<std::string>& StockKeys();

}  // namespace hm::solver

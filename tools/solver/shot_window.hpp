// The room a proof's shots leave a player. A proof that wins only at its stored pixel and frame
// proves little about a person's level, so each shot of a won script is measured and moved:
//   - its winning window: how far its aim can turn (degrees, the drag turned about the press)
//     and its timing shift (frames, the shot's taps, press, drag and release moved together)
//     with the rest of the script as it is, and the level still won as well;
//   - recentred: the aim and the timing moved to the middle of those windows;
//   - its neighbours: the variations a person's hand makes, the release 1 px off along either
//     screen axis and the shot 3 frames early or late, each of which must still win.
// Everything is a script edit, judged by the game playing the edited script from frame 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"
#include "solver/level_run.hpp"
#include "solver/worker_pool.hpp"

namespace hm::solver {

// One shot of a script: its events, from the first after the previous release to its release.
struct ScriptShot {
    std::vector<std::size_t> events;
    std::size_t press = 0;
    std::size_t release = 0;
};
std::vector<ScriptShot> ShotsOf(const Json& script);

// The script with one shot's drag turned by `degrees` about its press point.
Json TurnedShot(const Json& script, const ScriptShot& shot, float degrees);
// The script with one shot's events `frames` later (earlier when negative).
Json ShiftedShot(const Json& script, const ScriptShot& shot, int frames);
// The script with one shot's full drag and release `dx`, `dy` pixels away.
Json NudgedShot(const Json& script, const ScriptShot& shot, float dx, float dy);

// A person's hand: the release 1 px off along x or y, the shot 3 frames off either way.
constexpr float kNeighbourPixels = 1;
constexpr int kNeighbourFrames = 3;

struct Neighbour {
    int shot = 0;      // 1-based
    std::string name;  // "x+1px", "-3f"
    Json script;
};
std::vector<Neighbour> Neighbours(const Json& script);

// The winning window of one shot around its stored aim and timing.
struct ShotWindow {
    float degreesBelow = 0, degreesAbove = 0;  // how far the aim turns either way and still wins
    int framesBefore = 0, framesAfter = 0;     // how far the shot moves either way and still wins
    float Degrees() const { return degreesBelow + degreesAbove; }
    int Frames() const { return framesBefore + framesAfter; }
    Json ToJson() const;
};

// How far and how finely the windows are looked for: beyond the reach a shot's room is plenty
// for a person's hand.
struct WindowScan {
    float maxDegrees = 6;
    float degreeStep = 0.2f;
    int maxFrames = 30;
};

struct WindowedScript {
    Json script;                      // each shot at the middle of its windows
    std::vector<ShotWindow> windows;  // measured around the recentred shots
    std::vector<std::string> fragile;  // the neighbours that lose: "shot 2 x+1px"
    RunResult result;                 // the recentred script's own run
};

// What a run must show to count as the script still winning.
using WinTest = std::function<bool(const RunResult&)>;

// The request that replays a whole script (not one shot's verdict) for up to `frames`.
RunRequest ReplayRequest(const std::string& level, unsigned long long seed, const Json& script, long frames);

// Moves each shot, in order, to the middle of its windows (the aim first, then the timing,
// then the aim again at the new timing), measures the final windows and tries the neighbours.
WindowedScript RecentreShots(const std::string& level, unsigned long long seed, const Json& script, long frames,
                             const WinTest& wins, WorkerPool& pool, const WindowScan& scan = {});

// A quick look at a shot's room, for ranking a search's candidates before one is kept: a few
// turns and shifts either way, not the full scan. The figures are the offsets tried on each
// side; they grow, so that a narrow shot is told from a roomy one in a dozen runs.
struct RoomProbe {
    std::vector<float> degrees = {0.6f, 1.2f, 2.4f};
    std::vector<int> frames = {3, 8, 16};
};
// The probe's variations of one shot, in this order: for each turn, below then above; then
// for each shift, earlier then later.
std::vector<Json> RoomProbeScripts(const Json& script, const ScriptShot& shot, const RoomProbe& probe);
// The frame shift of each of those scripts (0 for a turn), to know when each shot is released.
std::vector<int> RoomProbeShifts(const RoomProbe& probe);
// The window the verdicts show (in the order of the scripts): on each side, the farthest
// offset reached with every nearer one winning too; the shot as it is counts as winning.
ShotWindow RoomProbeWindow(const RoomProbe& probe, const std::vector<bool>& won);

// The difficulty of a level from its shots' windows: log10 of the tries a steady player needs
// to win it, a try being the whole level played once. The player aims at each window's middle
// with the hand's error (normal, kAimSpreadDegrees of aim, kTimingSpreadFrames of timing), so
// a shot succeeds with the chance that both errors fall inside its window; a shot with room to
// spare adds almost nothing, a narrow one a lot, and a window of no measured width counts as
// half a scan step, so the figure grows without bound as the room shrinks but stays finite.
constexpr double kAimSpreadDegrees = 1.5;
constexpr double kTimingSpreadFrames = 6;
double RoomDifficulty(const std::vector<ShotWindow>& windows, const WindowScan& scan = {});
// The chance a steady player's shot falls inside this window.
double ShotSuccess(const ShotWindow& window, const WindowScan& scan = {});
// The chance once the shot is moved to the window's middle, as the recentring will move it:
// what a search ranks candidates by, since a shot at the edge of wide room is moved into it.
double CentredSuccess(const ShotWindow& window, const WindowScan& scan = {});

}  // namespace hm::solver

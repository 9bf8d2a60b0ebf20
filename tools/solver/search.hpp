// The search for a winning input script, shot by shot. At each decision point (the player
// behind cover, ready to act) it samples the player's decisions: the wait, the aim, the hold,
// the shot's shape and the special modes; every candidate is played by the game from frame 0
// and judged by what the game reports once the shot has settled (guards killed, not lost, no
// alert, no bystander touched). The best prefixes are kept as a beam, and the best aims are
// refined with finer angles and timings. Straight shots come first; bounces, curves and the
// special modes only where straight shots find no progress.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "solver/level_run.hpp"
#include "solver/shot.hpp"
#include "solver/shot_window.hpp"
#include "solver/worker_pool.hpp"

namespace hm::solver {

struct SearchOptions {
    std::string level;  // as --scene-file takes it
    unsigned long long seed = 1;
    double budgetSeconds = 240;
    bool linearOnly = false;  // straight shots only, no modes; any win will do
    // The search's breadth: candidates sampled per decision point and kept prefixes.
    int samplesPerPoint = 160;
    int refinedAims = 10;
    int refinementsPerAim = 16;
    int beamWidth = 6;
    // The winning candidates of each shot are ranked by their room (a quick probe of the best
    // few, shot_window.hpp), so that the shot kept is the roomiest of those that do as well, not
    // the first found; off, the earliest decision point wins a tie.
    bool rankByRoom = true;
    RoomProbe roomProbe;
    int roomProbesPerRank = 6;  // candidates probed among those that do equally well
    int roomProbesPerShot = 12;  // and in all, at one shot of the beam
    // Searches after the first, each wider than the last, while the budget lasts.
    int widerPasses = 1000;
    // Once won, each shot moves to the middle of its winning window in aim and time, and the
    // windows give the difficulty figure (shot_window.hpp); off, the proof stays as found.
    bool recentre = true;
    WindowScan windowScan;
    std::function<void(const std::string&)> progress;  // one line at a time; may be empty
};

// A shot of the solution, as planned at its decision point.
struct PlannedShot {
    Shot shot;
    long readyFrame = 0;
    HudState hud;
    long releaseFrame = 0;
};

struct Solution {
    bool found = false;
    std::string why;  // when not found: one line
    Json script = Json::array();  // the winning script; when not found, the best one tried
    std::vector<PlannedShot> shots;
    RunResult result;  // the full run of the script that won
    long frames = 0;   // frames a replay needs to read the win with its stars
    int threeStarsScore = 0;
    Json stockUsed = Json::object();  // by the profile's stock keys
    std::vector<ShotWindow> windows;    // each shot's room, around its recentred aim and timing
    std::vector<std::string> fragile;   // the neighbouring variations that lose ("shot 2 x+1px")
    double difficulty = 0;
    double seconds = 0;
    long runs = 0;
};

Solution Solve(const SearchOptions& options, WorkerPool& pool);

// Frames a replay runs past the win, so that it reads the stars.
inline constexpr long kFramesAfterWin = 30;

}  // namespace hm::solver

/*
 * Measures how far each shot of a winning input script can be turned or shifted in time and still
 * win, moves the shot to the middle of that room, and turns the room into a chance of success and
 * a difficulty. A shot is a set of positions in the script's event array; edited copies of the
 * script are played by the worker pool and judged by the caller's win test. Those positions hold
 * only for the script they were read from, so they are looked up again after each edit. The probe
 * functions near the end share one fixed order of scripts and verdicts.
 */
#include "solver/shot_window.hpp"

#include <algorithm>
#include <cmath>

namespace hm::solver {
namespace {

// Pixels to two decimals, as a double: the script files read "293.18", not the float's digits.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// An element that is not an object counts as no pointer event; that check comes before value()
// reads a key.
bool IsPointer(const Json& e, const char* type) { return e.is_object() && e.value("type", "") == type; }

// Events stay in frame order (a shot moved past a tap keeps the tap where it was).
void SortByFrame(Json& script) {
    // Stability matters: events on the same frame keep their script order, so a press stays ahead
    // of a drag that lands on its frame.
    std::stable_sort(script.begin(), script.end(),
                     [](const Json& a, const Json& b) { return a.value("frame", 0L) < b.value("frame", 0L); });
}

// The offsets from `lo` to `hi` by `step`, 0 among them.
std::vector<float> Offsets(float reach, float step) {
    // Built from whole multiples of the step, so 0 comes out exact, which WinningSpan searches
    // for. The count is rounded, so the ends may miss the reach a little: reach 1 with step 0.6
    // gives -1.2, -0.6, 0, 0.6, 1.2.
    std::vector<float> offsets;
    const int steps = static_cast<int>(std::round(reach / step));
    for (int k = -steps; k <= steps; ++k) offsets.push_back(static_cast<float>(k) * step);
    return offsets;
}

// The winning run of offsets that holds 0: its last winning offset on either side.
template <class T>
bool WinningSpan(const std::vector<T>& offsets, const std::vector<bool>& won, T& lo, T& hi) {
    const auto zero = std::find(offsets.begin(), offsets.end(), T(0));
    if (zero == offsets.end()) return false;
    const std::size_t at = static_cast<std::size_t>(zero - offsets.begin());
    // If the unchanged shot does not win there is no span to centre in, and lo and hi are left
    // untouched.
    if (!won[at]) return false;
    // Walks outwards from 0 and stops at the first loss on each side, so a separate winning
    // stretch further out is ignored. Offsets -2 to 2 with verdicts win, loss, win, win, loss give
    // 0 to 1.
    std::size_t below = at, above = at;
    while (below > 0 && won[below - 1]) --below;
    while (above + 1 < offsets.size() && won[above + 1]) ++above;
    lo = offsets[below];
    hi = offsets[above];
    return true;
}

// Runs the scans for one script at a time. All replays share the same level, seed and frame limit,
// so verdicts differ only through the edited script.
class Recentring {
public:
    Recentring(const std::string& level, unsigned long long seed, long frames, const WinTest& wins, WorkerPool& pool,
               const WindowScan& scan)
        : level_(level), seed_(seed), frames_(frames), wins_(wins), pool_(pool), scan_(scan) {}

    std::vector<bool> Judge(const std::vector<Json>& scripts) {
        std::vector<RunRequest> requests;
        // One request per script in the same order; the callers read verdict i as that of script
        // i.
        for (const Json& s : scripts) requests.push_back(ReplayRequest(level_, seed_, s, frames_));
        std::vector<bool> won;
        for (const RunResult& r : pool_.RunAll(requests)) won.push_back(wins_(r));
        return won;
    }

    // The aim turned to the middle of its window; the window (around the new middle) is kept.
    Json CentreAim(const Json& script, std::size_t shot, ShotWindow& window) {
        const std::vector<float> offsets = Offsets(scan_.maxDegrees, scan_.degreeStep);
        std::vector<Json> scripts;
        for (float d : offsets) scripts.push_back(TurnedShot(script, ShotsOf(script)[shot], d));
        float lo = 0, hi = 0;
        // A losing starting script comes back unchanged, and the window keeps what it held before.
        if (!WinningSpan(offsets, Judge(scripts), lo, hi)) return script;
        // On the scan's grid, so the middle is a turn that was seen to win (a span's middle
        // between two samples was never played; the room need not be convex).
        const float step = scan_.degreeStep;
        // Truncation towards 0 keeps the middle between lo and hi, since 0 lies in the span. The
        // small 1e-3 push keeps a quotient such as 1.9999 from dropping a whole step. With step
        // 0.5, lo -1 and hi 2.5, the quotient 1.5 becomes 1, so the middle is 0.5 with 1.5 degrees
        // below and 2 above.
        const float middle =
            static_cast<float>(Round2(step * std::trunc((lo + hi) / 2 / step + (lo + hi > 0 ? 1e-3f : -1e-3f))));
        window.degreesBelow = middle - lo;
        window.degreesAbove = hi - middle;
        return middle == 0 ? script : TurnedShot(script, ShotsOf(script)[shot], middle);
    }

    // The same scan in whole frames, moving this shot's events alone while the other shots keep
    // their frames.
    Json CentreTime(const Json& script, std::size_t shot, ShotWindow& window) {
        std::vector<int> offsets;
        for (int f = -scan_.maxFrames; f <= scan_.maxFrames; ++f) offsets.push_back(f);
        std::vector<Json> scripts;
        for (int f : offsets) scripts.push_back(ShiftedShot(script, ShotsOf(script)[shot], f));
        int lo = 0, hi = 0;
        if (!WinningSpan(offsets, Judge(scripts), lo, hi)) return script;
        // Integer division also truncates towards 0, so the middle is a frame offset that was
        // played: lo -3 and hi 8 give 2, with 5 frames before and 6 after.
        const int middle = (lo + hi) / 2;
        window.framesBefore = middle - lo;
        window.framesAfter = hi - middle;
        return middle == 0 ? script : ShiftedShot(script, ShotsOf(script)[shot], middle);
    }

private:
    const std::string& level_;
    unsigned long long seed_;
    long frames_;
    const WinTest& wins_;
    WorkerPool& pool_;
    const WindowScan& scan_;
};

}  // namespace

// Cuts the script at each release. A shot owns every event since the previous release, including
// those ahead of its press, so they move with it in time. Events after the last release belong to
// no shot.
std::vector<ScriptShot> ShotsOf(const Json& script) {
    std::vector<ScriptShot> shots;
    ScriptShot current;
    bool pressed = false;
    for (std::size_t i = 0; script.is_array() && i < script.size(); ++i) {
        current.events.push_back(i);
        if (IsPointer(script[i], "down")) {
            current.press = i;
            pressed = true;
        }
        // A release with no press before it closes nothing; it stays among the events of the shot
        // being gathered.
        if (IsPointer(script[i], "up") && pressed) {
            current.release = i;
            shots.push_back(current);
            current = ScriptShot{};
            pressed = false;
        }
    }
    return shots;
}

// Rotates the drags and the release about the press point, so the drag length is kept up to
// rounding. Positive degrees turn from +x towards +y: with the press at (270, 300), a drag to
// (270, 400) turned by 90 ends at (170, 300).
Json TurnedShot(const Json& script, const ScriptShot& shot, float degrees) {
    Json turned = script;
    const float px = script[shot.press].value("x", 0.0f), py = script[shot.press].value("y", 0.0f);
    const float radians = degrees * static_cast<float>(M_PI) / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    for (std::size_t i : shot.events) {
        Json& e = turned[i];
        if (!IsPointer(e, "drag") && !IsPointer(e, "up")) continue;
        // Both offsets are read before either coordinate is overwritten; a missing coordinate
        // counts as the press point's.
        const float dx = e.value("x", px) - px, dy = e.value("y", py) - py;
        e["x"] = Round2(px + dx * c - dy * s);
        e["y"] = Round2(py + dx * s + dy * c);
    }
    return turned;
}

Json ShiftedShot(const Json& script, const ScriptShot& shot, int frames) {
    Json shifted = script;
    // Frames stop at 1, so a large move back squeezes the start of the shot: frames 2, 5, 9 moved
    // by -4 become 1, 1, 5. Sorting then may change positions, so the given shot's indices must
    // not be reused on the result.
    for (std::size_t i : shot.events) shifted[i]["frame"] = std::max(1L, shifted[i].value("frame", 1L) + frames);
    SortByFrame(shifted);
    return shifted;
}

Json NudgedShot(const Json& script, const ScriptShot& shot, float dx, float dy) {
    Json nudged = script;
    // The full drag: the last drag before the release, held until the release.
    const Json& release = script[shot.release];
    for (std::size_t i : shot.events) {
        Json& e = nudged[i];
        // Compared with the release in the untouched script, so earlier nudges in this loop cannot
        // affect the match. Drags on the way to the full drag differ in position and stay put.
        const bool held = (IsPointer(e, "drag") || IsPointer(e, "up")) && e.value("x", 0.0f) == release.value("x", 0.0f) &&
                          e.value("y", 0.0f) == release.value("y", 0.0f);
        if (!held) continue;
        e["x"] = Round2(e.value("x", 0.0f) + dx);
        e["y"] = Round2(e.value("y", 0.0f) + dy);
    }
    return nudged;
}

std::vector<Neighbour> Neighbours(const Json& script) {
    std::vector<Neighbour> neighbours;
    const std::vector<ScriptShot> shots = ShotsOf(script);
    for (std::size_t k = 0; k < shots.size(); ++k) {
        // Shots are numbered from 1 in the names shown to people.
        const int n = static_cast<int>(k) + 1;
        for (const auto& [dx, dy, name] : {std::tuple{kNeighbourPixels, 0.0f, "x+1px"}, {-kNeighbourPixels, 0.0f, "x-1px"},
                                           {0.0f, kNeighbourPixels, "y+1px"}, {0.0f, -kNeighbourPixels, "y-1px"}})
            neighbours.push_back({n, name, NudgedShot(script, shots[k], dx, dy)});
        neighbours.push_back({n, "+3f", ShiftedShot(script, shots[k], kNeighbourFrames)});
        neighbours.push_back({n, "-3f", ShiftedShot(script, shots[k], -kNeighbourFrames)});
    }
    return neighbours;
}

Json ShotWindow::ToJson() const {
    return Json{{"degrees", std::round(static_cast<double>(Degrees()) * 100) / 100}, {"frames", Frames()}};
}

RunRequest ReplayRequest(const std::string& level, unsigned long long seed, const Json& script, long frames) {
    RunRequest request;
    request.level = level;
    request.seed = seed;
    request.script = script;
    request.maxFrames = frames;
    request.lookahead = frames;  // the whole script, not one shot's verdict
    return request;
}

WindowedScript RecentreShots(const std::string& level, unsigned long long seed, const Json& script, long frames,
                             const WinTest& wins, WorkerPool& pool, const WindowScan& scan) {
    WindowedScript out;
    out.script = script;
    // Widened because centring may delay a shot by up to maxFrames, and the win with it.
    const long reach = frames + scan.maxFrames + 60;  // a later shot still wins within the replay
    Recentring recentring(level, seed, reach, wins, pool, scan);
    const std::size_t shots = ShotsOf(script).size();
    for (std::size_t k = 0; k < shots; ++k) {
        ShotWindow window;
        // Aim, then time, then aim again: a new release time can change which aims win, so the aim
        // window kept is the one measured at the final timing. Shots go in order, each scanned
        // with the earlier ones already moved.
        out.script = recentring.CentreAim(out.script, k, window);
        out.script = recentring.CentreTime(out.script, k, window);
        out.script = recentring.CentreAim(out.script, k, window);
        out.windows.push_back(window);
    }
    std::vector<Neighbour> neighbours = Neighbours(out.script);
    std::vector<Json> scripts;
    for (const Neighbour& n : neighbours) scripts.push_back(n.script);
    const std::vector<bool> won = recentring.Judge(scripts);
    for (std::size_t i = 0; i < neighbours.size(); ++i)
        if (!won[i]) out.fragile.push_back("shot " + std::to_string(neighbours[i].shot) + " " + neighbours[i].name);
    // Played once more so that the result belongs to the final script and not to one of its
    // variations.
    out.result = pool.RunAll({ReplayRequest(level, seed, out.script, reach)}).front();
    return out;
}

// The order is a contract with RoomProbeShifts and RoomProbeWindow: minus then plus for each turn,
// then the same for each shift. Degrees {1, 2} and frames {3} give -1, +1, -2, +2 degrees, then
// -3, +3 frames.
std::vector<Json> RoomProbeScripts(const Json& script, const ScriptShot& shot, const RoomProbe& probe) {
    std::vector<Json> scripts;
    for (float d : probe.degrees)
        for (float sign : {-1.0f, 1.0f}) scripts.push_back(TurnedShot(script, shot, sign * d));
    for (int f : probe.frames)
        for (int sign : {-1, 1}) scripts.push_back(ShiftedShot(script, shot, sign * f));
    return scripts;
}

std::vector<int> RoomProbeShifts(const RoomProbe& probe) {
    // Turns do not move the shot in time, hence a 0 for each; the example above gives 0, 0, 0, 0,
    // -3, 3.
    std::vector<int> shifts(probe.degrees.size() * 2, 0);
    for (int f : probe.frames)
        for (int sign : {-1, 1}) shifts.push_back(sign * f);
    return shifts;
}

namespace {

// How far the offsets reach on one side while every nearer one wins: `won(k)` is the verdict
// of the k-th offset on that side.
template <class T, class Won>
T Reach(const std::vector<T>& offsets, Won won) {
    // Offsets should grow in size, as the walk ends at the first loss: {1, 2, 4} with win, loss,
    // win reaches 1, and a loss at the first gives 0.
    T reached = 0;
    for (std::size_t k = 0; k < offsets.size() && won(k); ++k) reached = offsets[k];
    return reached;
}

}  // namespace

ShotWindow RoomProbeWindow(const RoomProbe& probe, const std::vector<bool>& won) {
    // A verdict beyond the end of the list counts as a loss.
    const auto verdict = [&won](std::size_t i) { return i < won.size() && won[i]; };
    const std::size_t turns = probe.degrees.size() * 2;
    ShotWindow w;
    w.degreesBelow = Reach(probe.degrees, [&](std::size_t k) { return verdict(2 * k); });
    w.degreesAbove = Reach(probe.degrees, [&](std::size_t k) { return verdict(2 * k + 1); });
    w.framesBefore = Reach(probe.frames, [&](std::size_t k) { return verdict(turns + 2 * k); });
    w.framesAfter = Reach(probe.frames, [&](std::size_t k) { return verdict(turns + 2 * k + 1); });
    return w;
}

namespace {

// The chance that a normal error of spread `sigma` falls within [-below, above].
double Inside(double below, double above, double sigma) {
    // The error function is odd, so the two sides add up; a window of one sigma on both sides
    // gives about 0.68. Sigma must be above 0.
    const double k = 1 / (sigma * std::sqrt(2.0));
    return 0.5 * (std::erf(above * k) + std::erf(below * k));
}

}  // namespace

double ShotSuccess(const ShotWindow& w, const WindowScan& scan) {
    // The scans sample the window: its true edges lie about half a step beyond the last win.
    const double halfStep = scan.degreeStep / 2;
    const double aim = Inside(w.degreesBelow + halfStep, w.degreesAbove + halfStep, kAimSpreadDegrees);
    const double timing = Inside(w.framesBefore + 0.5, w.framesAfter + 0.5, kTimingSpreadFrames);
    // The product treats aim and timing errors as independent.
    return aim * timing;
}

// The chance the shot would have if its room were split evenly around it, for windows not yet
// recentred. An odd frame goes after: 7 frames become 3 before and 4 after.
double CentredSuccess(const ShotWindow& w, const WindowScan& scan) {
    const float degrees = w.Degrees() / 2;
    const int frames = w.Frames();
    return ShotSuccess({.degreesBelow = degrees, .degreesAbove = degrees, .framesBefore = frames / 2,
                        .framesAfter = frames - frames / 2},
                       scan);
}

double RoomDifficulty(const std::vector<ShotWindow>& windows, const WindowScan& scan) {
    double tries = 0;
    // Adding the negative logarithms equals taking that of the product of all chances: 0.5 and 0.2
    // give 0.30 + 0.70 = 1, one win in ten tries. No windows give 0.
    for (const ShotWindow& w : windows) tries -= std::log10(ShotSuccess(w, scan));
    return tries;
}

}  // namespace hm::solver

// The drawn frame, on the lean frame paths and on the old ones (--old-frame-paths) side by side
// in one run: the game binary beside this program plays in a window under Xvfb at 540 x 960.
//  - forest 50 with its stored proof playing, shadows on (the default): goal <= 0.5x the old
//    frame's mean and p99, and <= 60,000 triangles a frame;
//  - the idle main menu of a known player: goal <= 0.4x;
//  - the level solver on forest 50 at 6 jobs: goal <= 0.7x the old time, the same verdict.
// Each window run is repeated (old, lean, old, lean, ...) and the medians are given, beside the
// CPU time the run's processes spent a frame, which a busy machine disturbs less than the wall
// clock. `--skip-solver` leaves the solver out (it takes minutes).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;

// Odd, so the median is the middle run's own figure and not one picked from two middle ones.
constexpr int kRepeats = 3;
constexpr int kMenuFrames = 600;
constexpr int kSolverJobs = 6;

struct Paths {
    fs::path game, solver, root, scratch;
};

// One window run's figures, or the medians of several. The shares are fractions from 0 to 1 and
// become per cent only when printed. A figure the run did not report stays 0.
struct RunFigures {
    bool ok = false;
    double meanMs = 0, p99Ms = 0;
    double triangles = 0, trianglesP99 = 0, draws = 0, shadowShare = 0, redrawnShare = 0;
    double cpuMsPerFrame = 0;
};

// The system counts a child here only once it has ended and been waited for, and the sum grows
// over this program's whole life. A run's cost is therefore the difference between a reading
// before Run and one after it, when pclose has collected the command.
double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the command; its standard output's lines, and whether it exited 0.
bool Run(const std::string& command, std::vector<std::string>& lines) {
    lines.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::string line;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        // A line longer than the buffer comes in pieces, which are joined until the newline
        // arrives.
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    // A last line without a newline still counts.
    if (!line.empty()) lines.push_back(line);
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads j[a], or j[a][b] when b is given. A missing key, a value that is no number or a j that is
// no object gives 0, so a failed parse can be passed straight in.
double Number(const Json& j, const char* a, const char* b = nullptr) {
    const Json* v = j.contains(a) ? &j[a] : nullptr;
    if (v && b) v = v->is_object() && v->contains(b) ? &(*v)[b] : nullptr;
    return v && v->is_number() ? v->get<double>() : 0;
}

// Plays the game once and gathers its figures. `run` picks the profile's file name, so a caller
// who wants a prepared profile must put it under that name beforehand, as main does for the menu.
RunFigures RunWindow(const Paths& p, const std::string& arguments, long frames, bool oldPaths, int run) {
    const fs::path profile = p.scratch / ("profile_" + std::to_string(run) + ".sqlite");
    // The -a option takes a free display number, so a display already in use does not stop the
    // run.
    const std::string command = "xvfb-run -a -s '-screen 0 540x960x24' " + p.game.string() + " --assets " +
                                (p.root / "assets").string() + " --size 540x960 --stats --frames " +
                                std::to_string(frames) + " --profile " + profile.string() + " " + arguments +
                                (oldPaths ? " --old-frame-paths" : "") + " 2>/dev/null";
    const double cpuBefore = ChildCpuSeconds();
    std::vector<std::string> lines;
    RunFigures f;
    const bool exited = Run(command, lines);
    const double cpu = ChildCpuSeconds() - cpuBefore;
    for (const std::string& line : lines) {
        // Parsing without exceptions turns a line that is not JSON into a discarded value, which
        // is no object, so the game's other output is passed over.
        Json j = Json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("stats")) continue;
        const Json& s = j["stats"];
        f.meanMs = Number(s, "frame_ms", "mean");
        f.p99Ms = Number(s, "frame_ms", "p99");
        if (s.contains("gpu")) {
            const Json& g = s["gpu"];
            f.triangles = Number(g, "triangles", "mean");
            f.trianglesP99 = Number(g, "triangles", "p99");
            f.draws = Number(g, "draws");
            f.shadowShare = Number(g, "shadow_share");
            // A missing share means the whole picture here, where Number alone would have read it
            // as 0.
            f.redrawnShare = g.contains("redrawn_share") ? Number(g, "redrawn_share") : 1;
        }
        // Set only where stats were found, so a run that exits with 0 but prints none still counts
        // as failed.
        f.ok = exited;
    }
    // The time covers the whole command, loading included, spread over the frames asked for. The
    // lower bound of 1 keeps a frame count of 0 from dividing by zero.
    f.cpuMsPerFrame = cpu * 1000.0 / static_cast<double>(std::max(frames, 1L));
    return f;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Compared {
    RunFigures old, lean;  // medians
};

// Each figure gets its own median, so the results may come from different runs. Failed runs are
// not left out: means of 0, 10 and 12 ms give 10, and `ok` turns false to mark it.
RunFigures MedianOf(const std::vector<RunFigures>& runs) {
    auto median = [&](auto field) {
        std::vector<double> values;
        for (const RunFigures& r : runs) values.push_back(field(r));
        return Median(values);
    };
    RunFigures m;
    m.ok = !runs.empty() && std::all_of(runs.begin(), runs.end(), [](const RunFigures& r) { return r.ok; });
    m.meanMs = median([](const RunFigures& r) { return r.meanMs; });
    m.p99Ms = median([](const RunFigures& r) { return r.p99Ms; });
    m.triangles = median([](const RunFigures& r) { return r.triangles; });
    m.trianglesP99 = median([](const RunFigures& r) { return r.trianglesP99; });
    m.draws = median([](const RunFigures& r) { return r.draws; });
    m.shadowShare = median([](const RunFigures& r) { return r.shadowShare; });
    m.redrawnShare = median([](const RunFigures& r) { return r.redrawnShare; });
    m.cpuMsPerFrame = median([](const RunFigures& r) { return r.cpuMsPerFrame; });
    return m;
}

// Old runs take the even numbers and lean runs the odd ones, 0 to 5 in all, so no two share a
// profile. Alternating them spreads a slow change in the machine's load over both sides.
Compared CompareWindow(const Paths& p, const std::string& arguments, long frames) {
    std::vector<RunFigures> old, lean;
    for (int i = 0; i < kRepeats; ++i) {
        old.push_back(RunWindow(p, arguments, frames, true, 2 * i));
        lean.push_back(RunWindow(p, arguments, frames, false, 2 * i + 1));
    }
    return {MedianOf(old), MedianOf(lean)};
}

void PrintCompared(const char* what, const Compared& c, double goal) {
    std::printf("%s\n", what);
    for (const auto& [name, f] : {std::pair{"old ", c.old}, std::pair{"lean", c.lean}}) {
        std::printf("  %s frame %7.2f ms mean, %7.2f p99; CPU %7.2f ms a frame; %8.0f triangles (p99 %.0f), %5.0f draws, "
                    "shadow %4.1f%% of the triangles, %5.1f%% of the pixels drawn again%s\n",
                    name, f.meanMs, f.p99Ms, f.cpuMsPerFrame, f.triangles, f.trianglesP99, f.draws, f.shadowShare * 100,
                    f.redrawnShare * 100, f.ok ? "" : "  (a run failed)");
    }
    // Without an old figure to divide by, the ratio prints as 0.00x.
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("  lean / old: mean %.2fx, p99 %.2fx, CPU %.2fx (goal <= %.1fx)\n", ratio(c.lean.meanMs, c.old.meanMs),
                ratio(c.lean.p99Ms, c.old.p99Ms), ratio(c.lean.cpuMsPerFrame, c.old.cpuMsPerFrame), goal);
}

// A known player's profile: the menu stays the menu (a fresh one goes to the training first).
fs::path KnownPlayerProfile(const fs::path& scratch) {
    const fs::path path = scratch / "menu_profile.sqlite";
    // Starts from no file, so nothing from an earlier profile remains.
    fs::remove(path);
    ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(path.string());
    ZorvikPlayerPrefs::SetStore(store.get());
    PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
    // The store closes when this function returns, so the preferences must let go of the pointer
    // first.
    ZorvikPlayerPrefs::SetStore(nullptr);
    return path;
}

// Falls back to 900 frames when the report is missing, cannot be parsed or holds no whole number
// of frames.
long ProofFrames(const fs::path& report) {
    std::ifstream in(report);
    Json j = Json::parse(in, nullptr, false);
    return j.is_object() && j.contains("frames") && j["frames"].is_number_integer() ? j["frames"].get<long>() : 900;
}

void CompareSolver(const Paths& p) {
    std::printf("The solver on forest 50 at %d jobs\n", kSolverJobs);
    for (bool oldPaths : {true, false}) {
        // popen runs the command through a shell, which is what lets the variable be set in front
        // of it for the old run.
        const std::string command = std::string(oldPaths ? "HARROWMARK_OLD_FRAME_PATHS=1 " : "") + p.solver.string() +
                                    " --assets " + (p.root / "assets").string() + " --jobs " + std::to_string(kSolverJobs) +
                                    " --quiet scenes/levels/forest_50.json 2>/dev/null";
        std::vector<std::string> lines;
        const bool won = Run(command, lines);
        // The report is taken from the last line of output; with no output it stays null and its
        // numbers print as 0.
        Json report = lines.empty() ? Json() : Json::parse(lines.back(), nullptr, false);
        std::printf("  %s %7.1f s, %s with %d stars\n", oldPaths ? "old " : "lean", Number(report, "solver_seconds"),
                    won && report.is_object() ? report.value("outcome", "?").c_str() : "no win",
                    static_cast<int>(Number(report, "stars")));
    }
}

}  // namespace
}  // namespace hm

int main(int argc, char** argv) {
    using namespace hm;
    const bool skipSolver = argc > 1 && std::string(argv[1]) == "--skip-solver";
    Paths p;
    // Found from the running program itself, so the benchmark can be started from any working
    // directory.
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    p.game = here / "harrowmark";
    p.solver = here / "harrowmark-solve";
    p.root = fs::path(HARROWMARK_SOURCE_DIR);
    // The process number keeps two benchmarks running at once out of each other's profiles.
    p.scratch = fs::temp_directory_path() / ("harrowmark_window_frames_" + std::to_string(getpid()));
    fs::create_directories(p.scratch);
    if (!fs::exists(p.game)) {
        std::printf("no game binary beside this program (%s)\n", p.game.c_str());
        return 1;
    }
    const fs::path proof = p.root / "tests/levels/solutions/forest_50.json";
    const long proofFrames = ProofFrames(p.root / "tests/levels/solutions/forest_50.report.json");
    PrintCompared("Forest 50, its proof played, shadows on",
                  CompareWindow(p, "--scene-file scenes/levels/forest_50.json --input " + proof.string(), proofFrames), 0.5);
    const fs::path menuProfile = KnownPlayerProfile(p.scratch);
    // The same profile file for every menu run: a copy each, so no run sees another's writes.
    Compared menu;
    {
        std::vector<RunFigures> old, lean;
        for (int i = 0; i < kRepeats; ++i)
            for (bool oldPaths : {true, false}) {
                // Numbers 100 to 105, clear of the 0 to 5 the forest runs have used.
                const int run = 100 + 2 * i + (oldPaths ? 0 : 1);
                fs::copy_file(menuProfile, p.scratch / ("profile_" + std::to_string(run) + ".sqlite"),
                              fs::copy_options::overwrite_existing);
                (oldPaths ? old : lean).push_back(RunWindow(p, "--scene 0", kMenuFrames, oldPaths, run));
            }
        menu = {MedianOf(old), MedianOf(lean)};
    }
    PrintCompared("The idle main menu", menu, 0.4);
    // A solver that was not built is passed over without a message.
    if (!skipSolver && fs::exists(p.solver)) CompareSolver(p);
    fs::remove_all(p.scratch);
    return 0;
}

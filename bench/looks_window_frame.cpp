// What the characters' new look costs a player: window frames of the fullest level, forest 50,
// at 540×960 on the software renderer (Mesa's llvmpipe under Xvfb), drawn with today's looks
// and with the characters, guards and bystanders as they looked before (bench/fixtures/
// plain_looks), side by side in one run: rounds alternate the two so a busy machine slows
// both alike. Each round is the game's own window run with --stats, replaying the level's
// stored proof (aims, shots, hits and falls). Goal: the new look's mean frame at most 1.2×
// the old one's.
//
// Needs a display or xvfb-run (a test tool); without either the benchmark says so and skips.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figure_reporter.hpp"
#include "platform/assets/json_fields.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;

const std::string kSource = HARROWMARK_SOURCE_DIR;
constexpr const char* kLevel = "levels/forest_50";
constexpr int kFrames = 420;  // the proof's aims and first shots
constexpr int kRounds = 3;
constexpr double kGoal = 1.2;

struct Looks {
    const char* name;
    std::string assets;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The shipped assets with the old characters laid over them, in a scratch folder.
std::string PlainAssets(const fs::path& scratch) {
    const fs::path folder = scratch / "assets";
    fs::copy(kSource + "/assets", folder, fs::copy_options::recursive);
    fs::copy(kSource + "/bench/fixtures/plain_looks", folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return folder.string();
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        ::pclose(pipe);
    }
    return out;
}

// The mean window frame and render time of one run, from its --stats line ({"stats": ...});
// 0 when it failed.
std::pair<double, double> MeanFrame(const std::string& binary, const std::string& assets, const fs::path& scratch) {
    const std::string profile = (scratch / "profile.sqlite").string();
    fs::remove(profile);
    const std::string display = std::getenv("DISPLAY") ? "" : "xvfb-run -a -s '-screen 0 540x960x24' ";
    const std::string command = display + Quote(binary) + " --assets " + Quote(assets) + " --scene-file scenes/" +
                                kLevel + ".json --size 540x960 --frames " + std::to_string(kFrames) +
                                " --seed 1 --stats --profile " + Quote(profile) + " --input " +
                                Quote(kSource + "/tests/levels/solutions/" + fs::path(kLevel).filename().string() + ".json") +
                                " 2>/dev/null";
    std::istringstream lines(Output(command));
    for (std::string line; std::getline(lines, line);) {
        std::string error;
        std::optional<Json> json = ParseJson(line, error);
        if (!json || !json->is_object() || !json->contains("stats") || !(*json)["stats"].is_object()) continue;
        const Json& stats = (*json)["stats"];
        const Json frame = stats.value("frame_ms", Json::object());
        const Json render = stats.value("render_ms", Json::object());
        if (frame.is_object() && render.is_object() && frame.value("mean", 0.0) > 0)
            return {frame.value("mean", 0.0), render.value("mean", 0.0)};
    }
    return {0, 0};
}

void BM_ForestFiftyWindowFrame(benchmark::State& state) {
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string game = (here / "harrowmark").string();
    if (!fs::exists(game)) {
        state.SkipWithError("no game binary beside the benchmark");
        return;
    }
    if (!std::getenv("DISPLAY") && std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("no display and no xvfb-run: a window frame cannot be measured here");
        return;
    }
    const fs::path scratch = fs::temp_directory_path() / ("harrowmark_looks_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const std::array<Looks, 2> looks{{{"old", PlainAssets(scratch)}, {"new", kSource + "/assets"}}};
    std::array<double, 2> frame{}, render{};
    int runs = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (std::size_t i = 0; i < looks.size(); ++i) {
                // Alternate which look goes first, so neither always runs on a warmer machine.
                const Looks& l = looks[(i + static_cast<std::size_t>(round)) % looks.size()];
                const auto [f, r] = MeanFrame(game, l.assets, scratch);
                if (f <= 0) {
                    state.SkipWithError((std::string("the window run with the ") + l.name + " looks failed").c_str());
                    fs::remove_all(scratch);
                    return;
                }
                const std::size_t slot = &l == &looks[0] ? 0 : 1;
                frame[slot] += f;
                render[slot] += r;
            }
            ++runs;
        }
    }
    fs::remove_all(scratch);
    state.counters["old_frame_ms"] = frame[0] / runs;
    state.counters["new_frame_ms"] = frame[1] / runs;
    state.counters["old_render_ms"] = render[0] / runs;
    state.counters["new_render_ms"] = render[1] / runs;
    state.counters["ratio"] = frame[1] / frame[0];
}
BENCHMARK(BM_ForestFiftyWindowFrame)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace hm

int main(int argc, char** argv) {
    return hm::RunBenchmarksWithFigures(argc, argv, [](const hm::FigureReporter& reporter) {
        const auto found = reporter.counters.find("BM_ForestFiftyWindowFrame/iterations:1");
        if (found == reporter.counters.end() || !found->second.count("ratio")) return;
        const double ratio = found->second.at("ratio");
        std::printf("forest 50, a window frame at 540x960: new looks %.2f ms, old looks %.2f ms, %.2fx (goal <= %.1fx): %s\n",
                    found->second.at("new_frame_ms"), found->second.at("old_frame_ms"), ratio, hm::kGoal,
                    ratio <= hm::kGoal ? "met" : "NOT MET");
    });
}

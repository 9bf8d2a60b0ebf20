#include "platform/app/shell.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/app/application.hpp"
#include "platform/app/asset_folder.hpp"
#include "platform/app/command_line.hpp"
#include "platform/app/engine.hpp"
#include "platform/app/fixed_step_loop.hpp"
#include "platform/app/input_script.hpp"
#include "platform/app/run_summary.hpp"
#include "platform/app/scene_dump.hpp"
#include "platform/app/simulated_display.hpp"
#include "platform/app/startup.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/frame_paths.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/render/frame_stats.hpp"
#include "platform/render/render_settings.hpp"

namespace hm {
namespace {

WindowRunner gWindowRunner = nullptr;
LevelValidator gLevelValidator = nullptr;
bool (*gWindowAvailable)() = nullptr;

constexpr long kDefaultHeadlessFrames = 600;

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out);
}

// A folder the game can start from holds the scene index; naming the folder is what tells the
// player which --assets was wrong.
std::string CheckAssetFolder(const std::string& folder) {
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) return "--assets " + folder + ": no such folder";
    if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / "scenes/index.json", failure)) {
        return "--assets " + folder + ": not an asset folder (it has no scenes/index.json)";
    }
    return {};
}

}  // namespace

std::string LoadInputScript(const CommandLine& o, InputScript& script) {
    std::string error;
    if (!o.inputPath.empty()) script.LoadFile(o.inputPath, error);
    return error;
}

std::string LoadStartScene(const CommandLine& o) {
    if (!o.sceneFile.empty()) return SceneManager::LoadFileNow(o.sceneFile);
    return SceneManager::LoadNow(o.sceneIndex.value_or(0));
}

Json DumpRun() {
    Scene* scene = SceneManager::GetActiveScene();
    Json dump = scene ? DumpScene(*scene) : Json::object();
    dump["persistent"] = DumpScene(SceneManager::PersistentScene())["nodes"];
    return dump;
}

Json SummarizeRun(long frames, double seconds) {
    Scene* scene = SceneManager::GetActiveScene();
    return RunSummary::Build(scene ? scene->name() : "", frames, seconds);
}

bool FinishRun(const CommandLine& o, long frames, double seconds) {
    bool written = true;
    if (!o.dumpPath.empty()) written = WriteFile(o.dumpPath, DumpRun().dump(1) + "\n");
    std::cout << SummarizeRun(frames, seconds).dump() << std::endl;
    if (!written) std::fprintf(stderr, "harrowmark: cannot write the dump %s\n", o.dumpPath.c_str());
    return written;
}

void PrepareRun(const CommandLine& o) {
    Random::Seed(o.seed.value_or(0x4861727277ULL));
    Application::Reset();
    Screen::SetSize(o.width, o.height);
    Screen::SetFullScreen(o.fullscreen);
    if (o.oldFramePaths) FramePaths::SetLean(false);
    if (o.renderScale) RenderSettings::SetRenderScale(*o.renderScale);
}

bool SetLevelValidator(LevelValidator validator) {
    gLevelValidator = validator;
    return true;
}

bool SetWindowRunner(WindowRunner runner, bool (*available)()) {
    gWindowRunner = runner;
    gWindowAvailable = available;
    return true;
}

bool RunsInWindow(const CommandLine& o) {
    return !o.headless && gWindowRunner && gWindowAvailable && gWindowAvailable();
}

int RunHeadless(const CommandLine& o) {
    Engine engine;
    InputScript script;
    if (std::string error = LoadInputScript(o, script); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The loader has logged why, once.
    if (!LoadStartScene(o).empty()) return 1;
    const long steps = o.FrameCount().value_or(kDefaultHeadlessFrames);

    FixedStepLoop loop(engine, o.dt);
    loop.SetStepLimit(steps);
    SimulatedDisplay display(loop, script, o.SimulatedDisplayRate());
    FrameStats stats;
    while (!loop.finished()) {
        const DisplayFrameReport frame = display.NextFrame();
        stats.AddSteps(frame.steps);
        if (frame.drawn) stats.Add(frame.stepSeconds, frame.drawSeconds);
    }
    const bool finished = FinishRun(o, loop.steps(), static_cast<double>(loop.steps()) * o.dt);
    if (o.stats) std::cout << stats.Line() << std::endl;
    return finished ? 0 : 1;
}

int RunGame(const std::vector<std::string>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "harrowmark: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const CommandLine& o = *parsed.options;
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    if (o.version) {
        std::cout << "harrowmark " << HARROWMARK_VERSION << "\n";
        return 0;
    }
    if (o.hasWindowProbe) return gWindowAvailable && gWindowAvailable() ? 0 : 1;

    Log::SetConsoleLevel(o.verbose ? LogLevel::Info : LogLevel::Warning);
    if (!o.logPath.empty() && !Log::MirrorToFile(o.logPath)) {
        std::fprintf(stderr, "harrowmark: cannot write the log file %s\n", o.logPath.c_str());
        return 1;
    }
    if (!o.assetDir.empty()) {
        if (std::string error = CheckAssetFolder(o.assetDir); !error.empty()) {
            std::fprintf(stderr, "harrowmark: %s\n", error.c_str());
            return 1;
        }
    }
    const std::string assets = o.assetDir.empty() ? FirstAssetFolder(AssetFolderCandidates(RunningBinaryFolder())) : o.assetDir;
    if (assets.empty()) {
        std::fprintf(stderr, "harrowmark: the game's assets are not installed beside it; name their folder with --assets\n");
        return 1;
    }
    AssetDatabase::SetRoot(assets);
    Log::Info("assets: " + assets);
    if (!o.validateFiles.empty()) {
        if (!gLevelValidator) {
            std::fprintf(stderr, "harrowmark: this build has no level checker\n");
            return 1;
        }
        int code = gLevelValidator(o.validateFiles);
        AssetDatabase::Clear();
        return code;
    }
    PrepareRun(o);

    const bool window = RunsInWindow(o);
    if (!window && !o.screenshotPath.empty()) {
        std::fprintf(stderr, "harrowmark: --screenshot needs a window, and this run is headless: no picture to write\n");
        return 1;
    }
    if (std::string error = RunStartupHooks(o); !error.empty()) {
        std::fprintf(stderr, "harrowmark: %s\n", error.c_str());
        RunShutdownHooks();
        return 1;
    }
    int code = window ? gWindowRunner(o) : RunHeadless(o);
    RunShutdownHooks();
    AssetDatabase::Clear();
    Log::MirrorToFile("");
    return code;
}

}  // namespace hm

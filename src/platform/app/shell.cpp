/*
 * Carries one run from its arguments to its exit code. RunGame first answers the requests that
 * need no game, then checks outputs and assets, prepares the shared state and hands over to the
 * window runner or to RunHeadless. The steps both kinds of run share, from loading the script and
 * first scene to writing the dump and summary, are separate functions. The window shell and the
 * level checker are reached through pointers that have to be set before RunGame, since null means
 * there is none. Once the startup hooks have been called, every way out runs the shutdown hooks.
 */
#include "platform/app/shell.hpp"

#include <cstdio>
#include <filesystem>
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
#include "platform/core/output_file.hpp"
#include "platform/core/random.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/render/frame_stats.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/store/profile_backup.hpp"
#include "platform/store/profile_path.hpp"

namespace hm {
namespace {

// Null until SetWindowRunner hands it over. RunGame calls it only after RunsInWindow has found it
// set.
WindowRunner gWindowRunner = nullptr;
LevelValidator gLevelValidator = nullptr;
bool (*gWindowAvailable)() = nullptr;

// Steps played headless when the options give no count, as there is no window to close. At 60
// steps a second, 600 steps are ten seconds of play.
constexpr long kDefaultHeadlessFrames = 600;

// The files the run will write are checked before it starts: a wrong path is told at once,
// not after minutes of play.
std::string CheckOutputPaths(const CommandLine& o) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--dump", &o.dumpPath}, {"--log", &o.logPath}, {"--screenshot", &o.screenshotPath}};
    // Stops at the first bad path, so with two wrong paths only the earlier one in the table is
    // named.
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        if (std::string why = CheckOutputPath(*path); !why.empty()) return std::string(option) + " " + *path + " " + why;
    }
    return {};
}

// A folder the game can start from holds the scene index; naming the folder is what tells the
// player which --assets was wrong.
std::string CheckAssetFolder(const std::string& folder) {
    // With an error code passed in, these checks return false instead of throwing, so a folder
    // that cannot be read gets the same one-line refusal as a missing one.
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) return "--assets " + folder + ": no such folder";
    if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / "scenes/index.json", failure)) {
        return "--assets " + folder + ": not an asset folder (it has no scenes/index.json)";
    }
    return {};
}

// A log that lost lines fails the run, in one line, like any other output that could not be written.
int FinishLog(const CommandLine& o, int code) {
    std::string error;
    // The call stands first in the condition so that it is made even without --log; its failure
    // counts only when a log was asked for, and then replaces the run's own code with 1.
    if (!Log::MirrorToFile("", error) && !o.logPath.empty()) {
        std::fprintf(stderr, "harrowmark: cannot write the log file %s: %s\n", o.logPath.c_str(), error.c_str());
        return 1;
    }
    return code;
}

// --backup and --restore: one line saying what was done, or why not (exit 1).
int RunProfileCopy(const CommandLine& o) {
    const std::string profile = o.profilePath.empty() ? DefaultProfilePath() : o.profilePath;
    // At least one of the two paths must be set on entry. The backup path decides, so the restore
    // path is read only when there is no backup.
    const bool backup = !o.backupPath.empty();
    const std::string error = backup ? BackupProfile(profile, o.backupPath) : RestoreProfile(profile, o.restorePath);
    if (!error.empty()) {
        std::fprintf(stderr, "harrowmark: %s\n", error.c_str());
        return 1;
    }
    if (backup) {
        std::printf("harrowmark: the profile %s is backed up in %s\n", profile.c_str(), o.backupPath.c_str());
    } else {
        std::printf("harrowmark: the profile %s is restored from %s\n", profile.c_str(), o.restorePath.c_str());
    }
    return 0;
}

}  // namespace

std::string LoadInputScript(const CommandLine& o, InputScript& script) {
    std::string error;
    // Without --input the script is left as it was passed in and the empty error means success.
    if (!o.inputPath.empty()) script.LoadFile(o.inputPath, error);
    return error;
}

std::string LoadStartScene(const CommandLine& o) {
    // A scene file wins over a scene index; with neither, scene 0 is loaded.
    if (!o.sceneFile.empty()) return SceneManager::LoadFileNow(o.sceneFile);
    return SceneManager::LoadNow(o.sceneIndex.value_or(0));
}

Json DumpRun() {
    Scene* scene = SceneManager::GetActiveScene();
    // With no active scene the dump is still a valid object, holding just the persistent nodes
    // added below.
    Json dump = scene ? DumpScene(*scene) : Json::object();
    dump["persistent"] = DumpScene(SceneManager::PersistentScene())["nodes"];
    return dump;
}

Json SummarizeRun(long frames, double seconds) {
    Scene* scene = SceneManager::GetActiveScene();
    return RunSummary::Build(scene ? scene->name() : "", frames, seconds);
}

bool FinishRun(const CommandLine& o, long frames, double seconds) {
    std::string error;
    // A failed dump is remembered, not returned at once, so the summary line below is printed
    // either way.
    if (!o.dumpPath.empty()) error = WriteOutputFile(o.dumpPath, DumpRun().dump(1) + "\n");
    std::cout << SummarizeRun(frames, seconds).dump() << std::endl;
    if (!error.empty()) std::fprintf(stderr, "harrowmark: cannot write the dump %s: %s\n", o.dumpPath.c_str(), error.c_str());
    return error.empty();
}

void PrepareRun(const CommandLine& o) {
    // Without --seed a fixed seed is used, so runs with the same options start from the same
    // random sequence.
    Random::Seed(o.seed.value_or(0x4861727277ULL));
    Application::Reset();
    // A virtual screen is played as a window of that size would be (a wide one at 3:4).
    const PlayedArea area = PlayedAreaOf(o.width, o.height);
    Screen::SetSize(area.width, area.height);
    Screen::SetFullScreen(o.fullscreen);
    if (o.oldFramePaths) FramePaths::SetLean(false);
    if (o.renderScale) RenderSettings::SetRenderScale(*o.renderScale);
}

bool SetLevelValidator(LevelValidator validator) {
    gLevelValidator = validator;
    return true;
}

// The pointers work as a pair: RunsInWindow needs both, so a runner without its availability check
// leaves each run headless. A later call replaces both.
bool SetWindowRunner(WindowRunner runner, bool (*available)()) {
    gWindowRunner = runner;
    gWindowAvailable = available;
    return true;
}

bool RunsInWindow(const CommandLine& o) {
    // The order matters: the availability check may connect to a display, so it comes last and is
    // skipped for --headless.
    return !o.headless && gWindowRunner && gWindowAvailable && gWindowAvailable();
}

int RunHeadless(const CommandLine& o) {
    Engine engine;
    InputScript script;
    if (std::string error = LoadInputScript(o, script); !error.empty()) {
        std::fprintf(stderr, "harrowmark: %s\n", error.c_str());
        return 1;
    }
    // The loader has logged why, once.
    if (!LoadStartScene(o).empty()) return 1;
    const long steps = o.FrameCount().value_or(kDefaultHeadlessFrames);

    FixedStepLoop loop(engine, o.dt);
    loop.SetStepLimit(steps);
    // The display keeps references to the loop and the script and starts the loop at time 0, so
    // both must be declared before it and outlive it.
    SimulatedDisplay display(loop, script, o.SimulatedDisplayRate());
    FrameStats stats;
    // Each pass is one display frame, not one step. The limit counts steps, so at other display
    // rates the number of passes differs from it.
    while (!loop.finished()) {
        const DisplayFrameReport frame = display.NextFrame();
        stats.AddSteps(frame.steps);
        if (frame.drawn) stats.Add(frame.stepSeconds, frame.drawSeconds);
    }
    // Seconds are game time, not time on the clock: 600 steps of 1/60 s report 10 however fast
    // they ran.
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
    // The exit code is the whole answer: 0 when a window can open, 1 when not.
    if (o.hasWindowProbe) return gWindowAvailable && gWindowAvailable() ? 0 : 1;

    // Handled before the log, the assets and the hooks, so a profile can be copied without any of
    // them.
    if (!o.backupPath.empty() || !o.restorePath.empty()) return RunProfileCopy(o);
    Log::SetConsoleLevel(o.verbose ? LogLevel::Info : LogLevel::Warning);
    if (std::string error = CheckOutputPaths(o); !error.empty()) {
        std::fprintf(stderr, "harrowmark: %s\n", error.c_str());
        return 1;
    }
    if (std::string error; !o.logPath.empty() && !Log::MirrorToFile(o.logPath, error)) {
        std::fprintf(stderr, "harrowmark: cannot write the log file %s: %s\n", o.logPath.c_str(), error.c_str());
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
    // Set before the level checker, the startup hooks and the first scene, which all come after
    // the folder is chosen.
    AssetDatabase::SetRoot(assets);
    Log::Info("assets: " + assets);
    if (!o.validateFiles.empty()) {
        if (!gLevelValidator) {
            std::fprintf(stderr, "harrowmark: this build has no level checker\n");
            return 1;
        }
        // A validation run ends here, before PrepareRun and the hooks, so no scene is started.
        int code = gLevelValidator(o.validateFiles);
        AssetDatabase::Clear();
        return code;
    }
    PrepareRun(o);

    // Asked once and kept, so the screenshot check and the choice of runner below cannot disagree.
    const bool window = RunsInWindow(o);
    if (!window && !o.screenshotPath.empty()) {
        std::fprintf(stderr, "harrowmark: --screenshot needs a window, and this run is headless: no picture to write\n");
        return 1;
    }
    if (std::string error = RunStartupHooks(o); !error.empty()) {
        std::fprintf(stderr, "harrowmark: %s\n", error.c_str());
        // Hooks that ran before the failing one may hold something to release, so a shutdown hook
        // has to cope with a start that stopped halfway.
        RunShutdownHooks();
        return 1;
    }
    int code = window ? gWindowRunner(o) : RunHeadless(o);
    // The hooks go first, while the assets are still loaded, and the log is finished last so that
    // lines lost during shutdown still count.
    RunShutdownHooks();
    AssetDatabase::Clear();
    return FinishLog(o, code);
}

}  // namespace hm

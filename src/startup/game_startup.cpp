#include "startup/game_startup.hpp"

#include <memory>

#include "level_tools/level_summary.hpp"
#include "level_tools/validate_command.hpp"
#include "menu/menu_run_report.hpp"
#include "platform/anim/animation_system.hpp"
#include "platform/app/run_summary.hpp"
#include "platform/app/scene_dump.hpp"
#include "platform/app/shell.hpp"
#include "platform/app/startup.hpp"
#if defined(__EMSCRIPTEN__)
#include "platform/web/web_shell.hpp"
#else
#include "platform/app/window_shell.hpp"
#endif
#include "platform/assets/layer_table.hpp"
#include "platform/audio_engine/audio_startup.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/scene_system.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/canvas_draw_items.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "platform/service_backends/services_startup.hpp"
#include "platform/ui/canvas_draw.hpp"
#include "platform/ui/event_system.hpp"
#include "profile/profile_startup.hpp"

namespace hm {
namespace {

// The systems every scene gets. Each phase of the frame (platform/app/engine.cpp) calls them in
// this order: a frame's input reaches the audio clock and the services' clock before the UI
// routes the pointer.
void RegisterSceneSystems() {
    RegisterSceneSystem([](Scene& scene) { return std::make_unique<AnimationSystem>(scene); });
    RegisterSceneSystem(NewAudioClock);
    RegisterSceneSystem([](Scene& scene) { return std::make_unique<PhysicsWorld>(scene); });
    RegisterSceneSystem(NewServicesClock);
    RegisterSceneSystem([](Scene& scene) { return std::make_unique<ui::EventSystem>(scene); });
}

// The engine's lower layers read through these what the upper ones know: core reads the
// layer names from the asset folder, the renderer takes the UI's draw items.
void WireTheEngine() {
    Layers::SetNameSource(ReadLayerTable);
    SetCanvasDrawSource(CollectCanvases);
}

// What the shell runs besides a headless run, and what a run reports at its end.
void AddShellsAndReports() {
    // The shell that draws: the browser's page in the web build, the desktop's window elsewhere.
#if defined(__EMSCRIPTEN__)
    SetWindowRunner(RunInBrowser, InBrowser);
#else
    SetWindowRunner(RunInWindow, WindowCanOpen);
#endif
    SetLevelValidator(ValidateLevelFiles);
    RunSummary::AddContributor(AddLevelSummary);
    RunSummary::AddContributor(AddMenuSummary);
    AddDumpContributor(AddLevelButtons);
}

// Once the command line is known, in this order; they shut down in the reverse order.
void AddRunHooks() {
    AddStartupHook(StartAudioForRun);
    AddShutdownHook(StopAudioForRun);
    AddStartupHook(StartServicesForRun);
    AddShutdownHook(StopServicesForRun);
    AddStartupHook(TakeDevMode);
    AddStartupHook(OpenProfileForRun);
    AddShutdownHook(CloseProfileForRun);
}

}  // namespace

void StartGameSubsystems() {
    static bool started = false;
    if (started) return;
    started = true;
    RegisterSceneSystems();
    WireTheEngine();
    AddShellsAndReports();
    AddRunHooks();
}

namespace {
[[maybe_unused]] const bool kStarted = (StartGameSubsystems(), true);
}  // namespace

}  // namespace hm

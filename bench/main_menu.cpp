// The main menu's cost. The goals: the menu scene loads and shows its first frame in under
// 150 ms, and a frame of the idle menu (the main screen, nothing touched, the next level's
// button sparkling in its grid) costs under 0.2 ms of simulation on one core.
//
// Both run the engine's whole headless frame on the shipped scene at build index 0, with a
// known player's profile in memory (a fresh one would be sent to the training level).
#include <benchmark/benchmark.h>

#include <memory>

#include "menu/main_menu_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

constexpr float kFrame = 1.0f / 60;

// A known player's profile, installed for the benchmark's length.
struct MenuProfile {
    MenuProfile() {
        Log::SetConsoleLevel(LogLevel::Error);
        Screen::SetSize(540, 960);
        ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
        store = PreferenceStore::InMemory();
        ZorvikPlayerPrefs::SetStore(store.get());
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
    }
    ~MenuProfile() {
        SceneManager::Shutdown();
        ZorvikPlayerPrefs::SetStore(nullptr);
    }
    std::unique_ptr<PreferenceStore> store;
};

void BM_MenuLoadAndFirstFrame(benchmark::State& state) {
    MenuProfile profile;
    Engine engine;
    for (auto _ : state) {
        if (std::string error = SceneManager::LoadNow(0); !error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine.Frame(kFrame);
        benchmark::DoNotOptimize(MainMenuManager::Instance.Get());
    }
}
BENCHMARK(BM_MenuLoadAndFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleMenuFrame(benchmark::State& state) {
    MenuProfile profile;
    Engine engine;
    if (std::string error = SceneManager::LoadNow(0); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The port's grid built and its first level sparkling, then back on the main screen.
    MainMenuManager* menu = MainMenuManager::Instance.Get();
    if (!menu) {
        state.SkipWithError("the menu scene has no MainMenuManager");
        return;
    }
    menu->OnPlayClicked();
    engine.RunFrames(60, kFrame);
    menu->OnEnvironementClicked(0);
    engine.RunFrames(60, kFrame);
    menu->OnBackClicked();
    engine.RunFrames(60, kFrame);
    menu->OnBackClicked();
    engine.RunFrames(120, kFrame);
    for (auto _ : state) engine.Frame(kFrame);
    state.SetLabel(CurrentMenuName(menu->currentMenu));
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hm

BENCHMARK_MAIN();

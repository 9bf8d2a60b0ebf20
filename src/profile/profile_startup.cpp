/*
 * Holds the one preference store of a run, from start-up to shut-down. Opening has a fixed order:
 * the digest keys and the store are installed first, because the stored graphics choices, the
 * first-run check and the balance labels are all read through ZorvikPlayerPrefs. Closing undoes
 * the installation.
 */
#include "profile/profile_startup.hpp"

#include <memory>

#include "platform/app/command_line.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/store/profile_path.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/profile_balances.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

constexpr int kMainMenuBuildIndex = 0;

// Owns the store; ZorvikPlayerPrefs is handed only a raw pointer to it.
std::unique_ptr<PreferenceStore>& RunProfile() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

// A scene file decides before an index does; with neither given the index falls back to 0, so a
// plain launch counts as the menu.
bool StartsInTheMainMenu(const CommandLine& options) {
    if (!options.sceneFile.empty()) return SceneManager::ScenePath(kMainMenuBuildIndex) == options.sceneFile;
    return options.sceneIndex.value_or(kMainMenuBuildIndex) == kMainMenuBuildIndex;
}

}  // namespace

std::string OpenProfileForRun(const CommandLine& options) {
    ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(AssetDatabase::FullPath("settings/profile_keys.json")));
    const std::string path = options.profilePath.empty() ? DefaultProfilePath() : options.profilePath;
    RunProfile() = PreferenceStore::Open(path);
    ZorvikPlayerPrefs::SetStore(RunProfile().get());
    PlayerPrefsContoller::ApplyStoredShadows();
    // A scale on the command line wins over the stored one.
    if (!options.renderScale) PlayerPrefsContoller::ApplyStoredRenderScale();
    if (!StartsInTheMainMenu(options) && PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh()) {
        Log::Info("profile: a fresh profile started outside the main menu; first-run defaults written");
    }
    // The balance labels of the first scene show this profile's values from their first frame.
    ProfileBalances::Changed();
    return {};
}

void CloseProfileForRun() {
    // Uninstalled before it is destroyed, so ZorvikPlayerPrefs is not left pointing at a dead
    // store.
    ZorvikPlayerPrefs::SetStore(nullptr);
    RunProfile().reset();
}

}  // namespace hm

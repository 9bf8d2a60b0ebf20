/*
 * Start loads the guide scene when NotFirstTimeRun is absent, so it must run before
 * WriteFirstRunDefaultsIfFresh writes that key.
 */
#include "profile/check_first_time_guid.hpp"

#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {

HM_REGISTER_COMPONENT(CheckFirstTimeGuid)

void CheckFirstTimeGuid::Start() {
    if (!ZorvikPlayerPrefs::HasKey(PlayerPrefsKeys::NotFirstTimeRun)) SceneManager::LoadScene(guidSceneId);
}

}  // namespace hm

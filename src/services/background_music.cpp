#include "services/background_music.hpp"

#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"

namespace hm {

HM_REGISTER_COMPONENT(BackgroundMusic)

void BackgroundMusic::Awake() {
    audioSource_ = node().GetComponent<AudioSource>();
    BackgroundMusic* live = instance.Get();
    if (live && live != this) {
        // The copy a reloaded scene brings: its source never starts, so the music is not
        // interrupted or doubled.
        scene().Destroy(&node());
        return;
    }
    instance = this;
    SceneManager::DontDestroyOnLoad(node());
}

}  // namespace hm

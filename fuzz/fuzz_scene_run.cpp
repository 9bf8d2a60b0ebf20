// Any bytes as a scene that, when it loads, is woken and played for three frames: whatever a
// file holds, the game's components start and run on it without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"

namespace {
// Keeps the console quiet: most inputs are refused, and the rest warn about what they lack.
hm::LogCapture* gQuiet = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gQuiet = new hm::LogCapture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // A fresh engine and scene manager for each input, so a finding replays on its own.
        hm::Engine engine;
        hm::SceneLoadResult scene = hm::LoadSceneText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
        if (scene.scene) {
            hm::SceneManager::Activate(std::move(scene.scene));
            engine.RunFrames(3);
        }
        hm::SceneManager::Shutdown();
    }
    hm::AssetDatabase::Clear();
    gQuiet->Clear();
    return 0;
}

/*
 * Keeps the process-wide list of system factories.
 */
#include "platform/core/scene_system.hpp"

namespace hm {

namespace {
// Built on first use, so registering from another file's static initializer works in whatever
// order they run.
std::vector<SceneSystemFactory>& Factories() {
    static std::vector<SceneSystemFactory> factories;
    return factories;
}
}  // namespace

int RegisterSceneSystem(SceneSystemFactory factory) {
    Factories().push_back(std::move(factory));
    return static_cast<int>(Factories().size()) - 1;
}

const std::vector<SceneSystemFactory>& SceneSystemFactories() { return Factories(); }

}  // namespace hm

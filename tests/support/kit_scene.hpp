// A scene test for the event and variable kit: shared variable and event assets registered
// under "kit_test/...", a scene loaded from a JSON string that names them with "@kit_test/...",
// and frames stepped headless.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "support/probe_components.hpp"

namespace hm::test {

class KitSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void TearDown() override {
        SceneManager::Shutdown();
        AssetDatabase::Clear();
    }

    // A shared asset of type T under "kit_test/<name>.json".
    template <class T>
    T& AddAsset(const std::string& name) {
        auto asset = std::make_unique<T>();
        T& raw = *asset;
        AssetDatabase::Add("kit_test/" + name + ".json", std::move(asset));
        return raw;
    }

    // Loads and starts the scene (one frame).
    Scene& Load(const std::string& text) {
        SceneLoadResult r = LoadSceneText(text, "kit.json");
        if (!r.scene) {
            ADD_FAILURE() << r.error;
            r.scene = std::make_unique<Scene>("empty", -1);
        }
        scene_ = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(kFrame);
        return *scene_;
    }

    Node& NodeAt(const std::string& path) {
        Node* node = scene_->Find(path);
        if (!node) throw std::runtime_error("no node " + path);
        return *node;
    }
    template <class T>
    T& At(const std::string& path) {
        T* component = NodeAt(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no component on " + path);
        return *component;
    }
    // The counter of the Probe at `path` (the wired lists add to it).
    int Count(const std::string& path) { return At<Probe>(path).counter; }

    Engine engine_;
    Scene* scene_ = nullptr;
};

// An action list entry, as JSON text, that adds 1 to the Probe at `path`.
inline std::string AddOne(const std::string& path) {
    return R"({"entries": [{"target": ")" + path + R"(", "component": "Probe", "method": "Add", "argument": "1"}]})";
}

}  // namespace hm::test

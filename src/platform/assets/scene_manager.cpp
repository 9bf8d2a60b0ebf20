#include "platform/assets/scene_manager.hpp"

#include <charconv>

#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/core/log.hpp"

namespace hm {
namespace {

struct PendingLoad {
    std::string path;
    int buildIndex = -1;
};

struct State {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::map<int, std::string> index;
    bool indexLoaded = false;
    std::optional<PendingLoad> pending;
    std::string lastError;
};

State& S() {
    static State state;
    return state;
}

std::string Refuse(std::string error) {
    Log::Error(error);
    S().lastError = error;
    return error;
}

}  // namespace

Scene* SceneManager::GetActiveScene() { return S().active.get(); }

Scene& SceneManager::PersistentScene() {
    if (!S().persistent) {
        S().persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        S().persistent->AwakeAll();
    }
    return *S().persistent;
}

int SceneManager::ActiveBuildIndex() { return S().active ? S().active->buildIndex() : -1; }

bool SceneManager::LoadIndex(std::string* error) {
    State& s = S();
    s.indexLoaded = true;
    s.index.clear();
    ReadContext ctx;
    std::optional<Json> doc = AssetDatabase::ReadJsonFile("scenes/index.json", ctx);
    if (doc && !doc->is_object()) ctx.Fail("", "expected an object of build index to scene file");
    if (doc && ctx.ok()) {
        for (auto it = doc->begin(); it != doc->end(); ++it) {
            const std::string& key = it.key();
            int number = -1;
            auto [end, fault] = std::from_chars(key.data(), key.data() + key.size(), number);
            if (fault != std::errc() || end != key.data() + key.size()) number = -1;
            if (number < 0 || !it->is_string()) {
                ctx.Fail("field " + QuoteText(key), "expected a build index mapped to a scene file");
                break;
            }
            s.index[number] = "scenes/" + it->get<std::string>();
        }
    }
    if (!ctx.ok()) {
        s.index.clear();
        Refuse(ctx.error);
        if (error) *error = ctx.error;
        return false;
    }
    return true;
}

std::optional<std::string> SceneManager::ScenePath(int buildIndex) {
    if (!S().indexLoaded) LoadIndex();
    auto it = S().index.find(buildIndex);
    if (it == S().index.end()) return std::nullopt;
    return it->second;
}

bool SceneManager::LoadScene(int buildIndex) {
    std::optional<std::string> path = ScenePath(buildIndex);
    if (!path) {
        Refuse("scenes/index.json: build index " + std::to_string(buildIndex) + " names no scene");
        return false;
    }
    S().pending = PendingLoad{*path, buildIndex};
    return true;
}

bool SceneManager::LoadSceneFile(const std::string& relativePath) {
    S().pending = PendingLoad{relativePath, -1};
    return true;
}

bool SceneManager::HasPendingLoad() { return S().pending.has_value(); }

Scene* SceneManager::Activate(std::unique_ptr<Scene> scene) {
    State& s = S();
    // The old scene goes first, so its singletons read as absent when the new one wakes.
    if (s.active) {
        s.active->Unload();
        s.active.reset();
    }
    s.active = std::move(scene);
    if (s.active) s.active->AwakeAll();
    return s.active.get();
}

std::string SceneManager::LoadFileNow(const std::string& relativePath, int buildIndex) {
    SceneLoadResult result = hm::LoadSceneFile(relativePath, buildIndex);
    if (!result.scene) return Refuse(result.error);
    Activate(std::move(result.scene));
    S().lastError.clear();
    return {};
}

std::string SceneManager::LoadNow(int buildIndex) {
    std::optional<std::string> path = ScenePath(buildIndex);
    if (!path) return Refuse("scenes/index.json: build index " + std::to_string(buildIndex) + " names no scene");
    return LoadFileNow(*path, buildIndex);
}

void SceneManager::ProcessPendingLoad() {
    if (!S().pending) return;
    PendingLoad load = *S().pending;
    S().pending.reset();
    LoadFileNow(load.path, load.buildIndex);
}

void SceneManager::DontDestroyOnLoad(Node& node) {
    Node* root = &node;
    while (root->parent()) root = root->parent();
    Scene* from = root->scene();
    Scene& persistent = PersistentScene();
    if (!from || from == &persistent) return;
    from->MoveRootTo(root, persistent);
}

const std::string& SceneManager::LastError() { return S().lastError; }

void SceneManager::Shutdown() {
    State& s = S();
    if (s.active) s.active->Unload();
    s.active.reset();
    if (s.persistent) s.persistent->Unload();
    s.persistent.reset();
    s.pending.reset();
    s.index.clear();
    s.indexLoaded = false;
    s.lastError.clear();
}

}  // namespace hm

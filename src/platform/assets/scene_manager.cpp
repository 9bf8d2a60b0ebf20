/*
 * Keeps one active scene and one persistent scene in a single state object, along with the scene
 * files and environments read from scenes/index.json. LoadScene and LoadSceneFile only fill a
 * pending slot, which ProcessPendingLoad empties later; LoadNow and LoadFileNow load at once. Both
 * routes end in LoadFileNow, which reads the whole file before Activate unloads the old scene, so
 * a refused file leaves the running one alone. Refused loads pass through Refuse, which logs the
 * text and keeps it for LastError.
 */
#include "platform/assets/scene_manager.hpp"

#include <charconv>

#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace hm {
namespace {

// The path is resolved when the load is queued, so reading the index again before the load runs
// does not change which file is opened.
struct PendingLoad {
    std::string path;
    int buildIndex = -1;
};

struct State {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::map<int, std::string> index;
    std::map<int, std::string> environments;  // build index → environment of a level
    // Set once a read has been tried, even a failed one, so lookups do not read and log a bad
    // index again on each call.
    bool indexLoaded = false;
    // A single slot: asking for index 2 and then 3 before the slot is processed loads only 3.
    std::optional<PendingLoad> pending;
    std::string lastError;
};

State& S() {
    static State state;
    return state;
}

// Hands the same text back, so a caller can log, record and return an error in one statement.
std::string Refuse(std::string error) {
    Log::Error(error);
    S().lastError = error;
    return error;
}

// An entry is a scene file, or a level's {"file": ..., "environment": ...}.
bool ReadIndexEntry(int number, const std::string& key, const Json& entry, State& s, ReadContext& ctx) {
    const std::string where = "field " + QuoteText(key);
    if (entry.is_string()) {
        // Index entries are relative to the scenes folder: "menu.json" is stored as
        // "scenes/menu.json".
        s.index[number] = "scenes/" + entry.get<std::string>();
        return true;
    }
    if (!entry.is_object()) {
        ctx.Fail(where, "expected a scene file or an object with \"file\", got " + DescribeJson(entry));
        return false;
    }
    auto file = entry.find("file");
    if (file == entry.end() || !file->is_string()) {
        ctx.Fail(where + " field \"file\"", "expected a scene file");
        return false;
    }
    for (auto field = entry.begin(); field != entry.end(); ++field) {
        if (field.key() == "file") continue;
        if (field.key() != "environment") {
            ctx.Fail(where + " field " + QuoteText(field.key()), "unknown field");
            return false;
        }
        if (!field->is_string()) {
            ctx.Fail(where + " field \"environment\"", "expected a string, got " + DescribeJson(*field));
            return false;
        }
        s.environments[number] = field->get<std::string>();
    }
    s.index[number] = "scenes/" + file->get<std::string>();
    return true;
}

}  // namespace

Scene* SceneManager::GetActiveScene() { return S().active.get(); }

// Created and woken on first use, so nodes moved into it join a scene that is already awake.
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
    s.environments.clear();  // a list read again keeps none of the last one's environments
    ReadContext ctx;
    std::optional<Json> doc = AssetDatabase::ReadJsonFile("scenes/index.json", ctx);
    if (doc && !doc->is_object()) ctx.Fail("", "expected an object of build index to scene file");
    if (doc && ctx.ok()) {
        for (auto it = doc->begin(); it != doc->end(); ++it) {
            const std::string& key = it.key();
            int number = -1;
            // The whole key must be a number: "12" gives 12, while "12a" stops early, "" has no
            // digits and a value too large for int reports a fault. These all end as -1 and are
            // refused, as is a negative key.
            auto [end, fault] = std::from_chars(key.data(), key.data() + key.size(), number);
            if (fault != std::errc() || end != key.data() + key.size()) number = -1;
            if (number < 0) {
                ctx.Fail("field " + QuoteText(key), "expected a build index mapped to a scene file");
                break;
            }
            if (!ReadIndexEntry(number, it.key(), *it, s, ctx)) break;
        }
    }
    if (!ctx.ok()) {
        // The loop may have stored good entries before it met the bad one; dropping them all means
        // a faulty index offers no scenes rather than some.
        s.index.clear();
        s.environments.clear();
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

std::optional<std::string> SceneManager::SceneEnvironment(int buildIndex) {
    if (!S().indexLoaded) LoadIndex();
    auto it = S().environments.find(buildIndex);
    if (it == S().environments.end()) return std::nullopt;
    return it->second;
}

// Walks a std::map keyed by build index, which is what gives the ascending order. With 3 and 7 in
// "port" and 5 in "desert", "port" yields 3, 7; an unknown name yields an empty list.
std::vector<int> SceneManager::LevelsOfEnvironment(std::string_view environment) {
    if (!S().indexLoaded) LoadIndex();
    std::vector<int> levels;
    for (const auto& [number, name] : S().environments)
        if (name == environment) levels.push_back(number);
    return levels;
}

// A refusal here leaves a load queued earlier in place, since the slot is written only once the
// path is found.
bool SceneManager::LoadScene(int buildIndex) {
    std::optional<std::string> path = ScenePath(buildIndex);
    if (!path) {
        Refuse("scenes/index.json: build index " + std::to_string(buildIndex) + " names no scene");
        return false;
    }
    S().pending = PendingLoad{*path, buildIndex};
    return true;
}

// Always true: the file is not opened here, so a bad one shows up only when the queued load runs,
// through LastError and the log.
bool SceneManager::LoadSceneFile(const std::string& relativePath) {
    S().pending = PendingLoad{relativePath, -1};
    return true;
}

bool SceneManager::HasPendingLoad() { return S().pending.has_value(); }

Scene* SceneManager::Activate(std::unique_ptr<Scene> scene) {
    State& s = S();
    // The old scene goes first, so its singletons read as absent when the new one wakes.
    if (s.active) {
        // Unload runs while the pointer is still set, so GetActiveScene goes on returning the old
        // scene until it has finished.
        s.active->Unload();
        s.active.reset();
    }
    s.active = std::move(scene);
    // A scene starts in normal, running time: a slow motion or a pause of the scene left
    // behind does not carry over into the menu or the next level.
    Time::SetTimeScale(1);
    Time::SetPaused(false);
    // The new scene is already installed and time is already reset, so code that runs while it
    // wakes sees itself in the active scene at normal speed. A null scene just leaves no active
    // one.
    if (s.active) s.active->AwakeAll();
    return s.active.get();
}

std::string SceneManager::LoadFileNow(const std::string& relativePath, int buildIndex) {
    // The hm:: prefix is needed: unqualified, the name would find the member LoadSceneFile, which
    // only queues.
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
    // Copied out and cleared before loading, so a load queued while the new scene wakes stays in
    // the slot for the next call instead of being erased with this one.
    PendingLoad load = *S().pending;
    S().pending.reset();
    LoadFileNow(load.path, load.buildIndex);
}

// Climbs to the topmost parent because whole trees are moved: calling it on a child takes its
// parents and siblings along. A tree that is in no scene, or already in the persistent one, stays
// where it is.
void SceneManager::DontDestroyOnLoad(Node& node) {
    Node* root = &node;
    while (root->parent()) root = root->parent();
    Scene* from = root->scene();
    Scene& persistent = PersistentScene();
    if (!from || from == &persistent) return;
    from->MoveRootTo(root, persistent);
}

// Refers to the live string, so a later refusal or successful load changes the text seen through
// it; copy it to keep it.
const std::string& SceneManager::LastError() { return S().lastError; }

// Unloads the active scene before the persistent one, so the nodes that outlive scene loads are
// still there while it goes. Clearing indexLoaded makes the next lookup read the index afresh.
void SceneManager::Shutdown() {
    State& s = S();
    if (s.active) s.active->Unload();
    s.active.reset();
    if (s.persistent) s.persistent->Unload();
    s.persistent.reset();
    s.pending.reset();
    s.index.clear();
    s.environments.clear();
    s.indexLoaded = false;
    s.lastError.clear();
}

}  // namespace hm

// SceneManager: the active scene, the persistent scene that DontDestroyOnLoad nodes live
// in, and scene loads by build index (assets/scenes/index.json) or by file. A load asked
// for during a frame happens at the end of it: the new file is read first, and only if it
// is sound is the old scene destroyed and the new one woken. A bad file keeps the old scene.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.hpp"

namespace hm {

class SceneManager {
public:
    static Scene* GetActiveScene();
    static Scene& PersistentScene();
    // Build index of the active scene, -1 when it was loaded from a file with no index.
    static int ActiveBuildIndex();

    // Queue a load for the end of this frame. Returns false (and logs why) when the
    // index names no scene; nothing changes then.
    static bool LoadScene(int buildIndex);
    static bool LoadSceneFile(const std::string& relativePath);
    // Loads at once (start-up, tests). Returns the error line, empty on success.
    static std::string LoadNow(int buildIndex);
    static std::string LoadFileNow(const std::string& relativePath, int buildIndex = -1);
    // Installs a finished scene (from text, in tests) as the active one and wakes it.
    static Scene* Activate(std::unique_ptr<Scene> scene);
    static bool HasPendingLoad();
    // Runs a queued load; the engine calls it at the end of the frame.
    static void ProcessPendingLoad();

    // Moves the node's root into the persistent scene, which outlives scene loads.
    static void DontDestroyOnLoad(Node& node);

    // The file of a build index, from index.json (read on first use). An entry is a file
    // name, or for a level {"file": "level_01.json", "environment": "port"}.
    static std::optional<std::string> ScenePath(int buildIndex);
    // The environment a level belongs to, when its entry names one.
    static std::optional<std::string> SceneEnvironment(int buildIndex);
    // The build indexes of an environment's levels, in ascending order.
    static std::vector<int> LevelsOfEnvironment(std::string_view environment);
    static bool LoadIndex(std::string* error = nullptr);
    // The last error of a refused load, for the shell and tests.
    static const std::string& LastError();
    // Destroys every scene (shell exit, tests).
    static void Shutdown();
};

}  // namespace hm

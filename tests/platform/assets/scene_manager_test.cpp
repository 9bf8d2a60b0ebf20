// Scene loads by build index at the end of the frame, singletons across loads, and
// nodes that survive them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/singleton.hpp"
#include "support/profile_store.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

// These tests drive the static SceneManager through loads, failed loads and index files, and use
// SingletonProbe to see when components wake. Its Awake notes whether the singleton slot was free
// and then registers, so a label and a flag tell which scene's probe holds the slot and what it
// found. SceneManagerTest reads fixture scenes from disk, while SceneIndexTest writes its own
// index into a temporary directory. The asset root, the scene list and the active scene outlive a
// single test, so both fixtures save the root, shut the scenes down and put the root back.
class SingletonProbe : public Component, public Singleton<SingletonProbe> {
    HM_COMPONENT(SingletonProbe)
public:
    std::string label;
    bool slotWasEmptyOnAwake = false;
    void Fields(FieldVisitor& f) override { f("label", label); }
    void Awake() override {
        // The slot is read before registering. Afterwards it holds this probe or an earlier one,
        // and the flag could no longer show that the previous scene had let go of it.
        slotWasEmptyOnAwake = !Instance;
        RegisterInstance(this);
    }
};
HM_REGISTER_COMPONENT(SingletonProbe)

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = AssetDatabase::Root();
        AssetDatabase::SetRoot(std::string(HARROWMARK_TEST_DIR) + "/fixtures");
        // The index is looked up below the asset root, so the root has to be set first.
        SceneManager::LoadIndex();
    }
    void TearDown() override {
        // Scenes go down first, while the engine member still exists and the assets are still
        // loaded. Clearing comes last so that fixture assets do not stay behind for the next test.
        SceneManager::Shutdown();
        AssetDatabase::SetRoot(previousRoot);
        AssetDatabase::Clear();
    }
    std::string previousRoot;
    Engine engine;
};

TEST_F(SceneManagerTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    Scene* first = SceneManager::GetActiveScene();
    EXPECT_EQ(first->name(), "First");
    // True means that the request was accepted, not that the scene is loaded; the active scene
    // changes inside Frame.
    EXPECT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(SceneManager::GetActiveScene(), first) << "nothing changes before the frame ends";
    engine.Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1);
}

TEST_F(SceneManagerTest, TheOldSceneIsGoneBeforeTheNewOneWakesSoSingletonsMoveOver) {
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    EXPECT_EQ(SingletonProbe::Instance->label, "keeper-first") << "the first to wake keeps the slot";
    ASSERT_EQ(SceneManager::LoadNow(1), "");
    ASSERT_TRUE(SingletonProbe::Instance);
    EXPECT_EQ(SingletonProbe::Instance->label, "second");
    // The label alone would also match if the new probe had simply overwritten the slot. The flag
    // shows that the slot was already free when the new probe woke.
    EXPECT_TRUE(SingletonProbe::Instance->slotWasEmptyOnAwake);
}

TEST_F(SceneManagerTest, ANodeKeptAcrossLoadsKeepsItsSlotAndRunning) {
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    Node* keeper = SceneManager::GetActiveScene()->Find("Keeper");
    auto* probe = keeper->AddComponent<test::Probe>();
    // This has to come before the next load, which takes the old scene's nodes with it and would
    // leave keeper and probe dangling.
    SceneManager::DontDestroyOnLoad(*keeper);
    ASSERT_EQ(SceneManager::LoadNow(1), "");
    ASSERT_TRUE(SingletonProbe::Instance);
    EXPECT_EQ(SingletonProbe::Instance->label, "keeper-first") << "a live holder keeps its slot";
    engine.Frame(1.0f / 60);
    // Exactly one update after one frame: the kept node still runs, and it is not run twice by
    // belonging to both the persistent and the active scene.
    EXPECT_EQ(probe->updates, 1);
    // Comparing pointers shows that the node itself moved over rather than a copy, so pointers
    // held to it stay good.
    EXPECT_EQ(SceneManager::PersistentScene().Find("Keeper"), keeper);
}

TEST_F(SceneManagerTest, ABadBuildIndexOrBrokenSceneKeepsTheCurrentScene) {
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    Scene* first = SceneManager::GetActiveScene();
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene(42));
    EXPECT_TRUE(log.Contains("scenes/index.json: build index 42 names no scene"));
    // Index 2 is in the list, so the request is accepted even though its file cannot be loaded.
    // The failure shows only in the log and in the unchanged scene, whereas index 42 is refused by
    // the return value.
    EXPECT_TRUE(SceneManager::LoadScene(2));
    engine.Frame(1.0f / 60);
    // The old scene may be torn down only once the new file has been read successfully. Unloading
    // first would leave no scene to fall back to here.
    EXPECT_EQ(SceneManager::GetActiveScene(), first);
    EXPECT_TRUE(log.Contains(R"(scenes/broken.json: node "Manager" component "SingletonProbe" field "label": expected a string, got an integer)"))
        << log.Joined();
    EXPECT_EQ(SingletonProbe::Instance->label, "keeper-first");
}

// The level list: plain entries and levels that name their environment, read side by side.
class SceneIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = AssetDatabase::Root();
        // An output file stream does not create missing directories, so without this the index
        // would silently not be written.
        std::filesystem::create_directories(directory_.File("scenes"));
        AssetDatabase::SetRoot(directory_.Path().string());
    }
    void TearDown() override {
        SceneManager::Shutdown();
        AssetDatabase::SetRoot(previousRoot_);
        AssetDatabase::Clear();
        // The scene list is static, so it is read again once the old root is back; otherwise later
        // tests would see the entries of the temporary index.
        SceneManager::LoadIndex();
    }
    bool LoadIndexText(const std::string& text, std::string& error) {
        // The stream is a temporary that is flushed and closed at the end of this statement. A
        // named stream could still hold the text in its buffer when LoadIndex opens the file.
        std::ofstream(directory_.File("scenes/index.json")) << text;
        return SceneManager::LoadIndex(&error);
    }
    std::string previousRoot_;
    testing::TemporaryDirectory directory_;
};

TEST_F(SceneIndexTest, LevelsNameTheirEnvironmentBesidePlainEntries) {
    std::string error;
    ASSERT_TRUE(LoadIndexText(R"({"0": "menu.json", "3": {"file": "c.json", "environment": "port"},
        "1": {"file": "a.json", "environment": "port"}, "16": {"file": "f.json", "environment": "forest"},
        "51": {"file": "guide.json"}})",
                              error))
        << error;
    EXPECT_EQ(SceneManager::ScenePath(0), "scenes/menu.json");
    EXPECT_EQ(SceneManager::ScenePath(3), "scenes/c.json");
    EXPECT_EQ(SceneManager::ScenePath(51), "scenes/guide.json");
    EXPECT_EQ(SceneManager::SceneEnvironment(16), "forest");
    EXPECT_EQ(SceneManager::SceneEnvironment(0), std::nullopt);
    // The file lists 3 before 1, yet the levels come back in numeric order.
    EXPECT_EQ(SceneManager::LevelsOfEnvironment("port"), (std::vector<int>{1, 3}));
    EXPECT_EQ(SceneManager::LevelsOfEnvironment("forest"), (std::vector<int>{16}));
    EXPECT_TRUE(SceneManager::LevelsOfEnvironment("desert").empty());
}

struct BadIndexCase {
    const char* text;
    // A fragment to be found within the message, not the whole message.
    const char* error;
};

class SceneIndexRefuses : public SceneIndexTest, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(SceneIndexRefuses, AWrongTypeAndKeepsNoHalfReadList) {
    std::string error;
    LogCapture log;
    EXPECT_FALSE(LoadIndexText(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_NE(error.find("scenes/index.json"), std::string::npos) << error;
    // Five of the seven cases contain a valid entry "0", so a path here would mean that entries
    // were kept from a list that was refused as a whole.
    EXPECT_EQ(SceneManager::ScenePath(0), std::nullopt);
    EXPECT_TRUE(SceneManager::LevelsOfEnvironment("port").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneIndexRefuses,
    ::testing::Values(BadIndexCase{R"({"0": "m.json", "1": 5})", R"(field "1": expected a scene file or an object)"},
                      BadIndexCase{R"({"0": "m.json", "1": {"file": 3}})", R"(field "1" field "file": expected a scene file)"},
                      BadIndexCase{R"({"0": "m.json", "1": {"environment": "port"}})", R"(field "file")"},
                      BadIndexCase{R"({"1": {"file": "a.json", "environment": 2}, "0": "m.json"})",
                                   R"(field "environment": expected a string, got)"},
                      BadIndexCase{R"({"0": "m.json", "1": {"file": "a.json", "world": "port"}})",
                                   R"(field "world": unknown field)"},
                      BadIndexCase{R"({"zero": "m.json"})", "expected a build index"},
                      BadIndexCase{R"(["m.json"])", "expected an object"}));

}  // namespace
}  // namespace hm

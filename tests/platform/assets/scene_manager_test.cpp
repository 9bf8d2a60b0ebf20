// Scene loads by build index at the end of the frame, singletons across loads, and
// nodes that survive them.
#include <gtest/gtest.h>

#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/singleton.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

class SingletonProbe : public Component, public Singleton<SingletonProbe> {
    HM_COMPONENT(SingletonProbe)
public:
    std::string label;
    bool slotWasEmptyOnAwake = false;
    void Fields(FieldVisitor& f) override { f("label", label); }
    void Awake() override {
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
        SceneManager::LoadIndex();
    }
    void TearDown() override {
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
    EXPECT_TRUE(SingletonProbe::Instance->slotWasEmptyOnAwake);
}

TEST_F(SceneManagerTest, ANodeKeptAcrossLoadsKeepsItsSlotAndRunning) {
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    Node* keeper = SceneManager::GetActiveScene()->Find("Keeper");
    auto* probe = keeper->AddComponent<test::Probe>();
    SceneManager::DontDestroyOnLoad(*keeper);
    ASSERT_EQ(SceneManager::LoadNow(1), "");
    ASSERT_TRUE(SingletonProbe::Instance);
    EXPECT_EQ(SingletonProbe::Instance->label, "keeper-first") << "a live holder keeps its slot";
    engine.Frame(1.0f / 60);
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(SceneManager::PersistentScene().Find("Keeper"), keeper);
}

TEST_F(SceneManagerTest, ABadBuildIndexOrBrokenSceneKeepsTheCurrentScene) {
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    Scene* first = SceneManager::GetActiveScene();
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene(42));
    EXPECT_TRUE(log.Contains("scenes/index.json: build index 42 names no scene"));
    EXPECT_TRUE(SceneManager::LoadScene(2));
    engine.Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene(), first);
    EXPECT_TRUE(log.Contains(R"(scenes/broken.json: node "Manager" component "SingletonProbe" field "label": expected a string, got an integer)"))
        << log.Joined();
    EXPECT_EQ(SingletonProbe::Instance->label, "keeper-first");
}

}  // namespace
}  // namespace hm

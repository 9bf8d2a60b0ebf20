/*
 * Supports the physics tests with one contact log shared by the whole process, scene loading and
 * node lookup. Fixture files are read into text and go through the same load as inline scenes,
 * which also activates the result. The two test components are registered here so that scene text
 * can name them.
 */
#include "physics_fixture.hpp"

#include <fstream>
#include <sstream>

#include "platform/assets/type_registry.hpp"

namespace hm::test {

std::vector<std::string>& ContactLog() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> ContactsOf(const std::string& label) {
    std::vector<std::string> out;
    for (const auto& line : ContactLog())
        if (line.rfind(label + ":", 0) == 0) out.push_back(line);
    return out;
}

Scene* PhysicsTest::Load(const std::string& text) {
    SceneLoadResult r = LoadSceneText(text, "physics_test.json");
    EXPECT_TRUE(r.scene) << r.error;
    // A failed load leaves `scene` null and the test running, because EXPECT_TRUE does not stop
    // it.
    scene = r.scene ? SceneManager::Activate(std::move(r.scene)) : nullptr;
    return scene;
}

Scene* PhysicsTest::LoadFixture(const std::string& fileName) {
    std::ifstream in(std::string(HARROWMARK_TEST_DIR) + "/fixtures/physics/" + fileName);
    EXPECT_TRUE(in) << fileName;
    std::stringstream text;
    text << in.rdbuf();
    return Load(text.str());
}

Node& PhysicsTest::Get(const std::string& path) {
    Node* n = scene ? scene->Find(path) : nullptr;
    if (!n) ADD_FAILURE() << "no node " << path;
    // One placeholder shared by every failed lookup, so a caller gets a valid reference after the
    // failure is recorded.
    static Node missing("missing");
    return n ? *n : missing;
}

}  // namespace hm::test

namespace hm {
HM_REGISTER_COMPONENT(test::ContactRecorder)
HM_REGISTER_COMPONENT(test::StepMover)
}  // namespace hm

// The game starts from one list (src/startup/game_startup.cpp): every scene gets its systems
// in the list's order, and no other file registers a subsystem or a hook from a static
// initialiser, whose order would be the linker's.
#include "startup/game_startup.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/animation_system.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/event_system.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;

// Where the scene's system of type T stands; -1 when it has none, -2 when it has two.
template <class T>
int SlotOf(const Scene& scene) {
    int slot = -1;
    for (std::size_t i = 0; i < scene.systems().size(); ++i) {
        if (!dynamic_cast<T*>(scene.systems()[i].get())) continue;
        if (slot != -1) return -2;
        slot = static_cast<int>(i);
    }
    return slot;
}

TEST(GameStartup, EverySceneGetsItsSystemsOnceInTheListsOrder) {
    StartGameSubsystems();  // a second call adds nothing
    Scene scene("systems", -1);
    // A test of this program adds a system of its own; the list's come in the list's order,
    // with the audio clock and the services' clock between them.
    const int animation = SlotOf<AnimationSystem>(scene);
    const int physics = SlotOf<PhysicsWorld>(scene);
    const int pointer = SlotOf<ui::EventSystem>(scene);
    ASSERT_GE(animation, 0);
    EXPECT_EQ(physics, animation + 2);
    EXPECT_EQ(pointer, physics + 2);
}

// Whether the line calls one of the registrations (their own definitions, "bool AddStartupHook(",
// do not count).
bool CallsARegistration(const std::string& line) {
    for (const char* start : {"bool ", "int ", "void "})
        if (line.rfind(start, 0) == 0) return false;
    for (const std::string name : {"RegisterSceneSystem(", "AddStartupHook(", "AddShutdownHook(", "SetWindowRunner(",
                                   "SetLevelValidator(", "AddContributor(", "AddDumpContributor(",
                                   "SetCanvasDrawSource(", "SetNameSource("}) {
        for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            const char before = at == 0 ? ' ' : line[at - 1];
            if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_') return true;
        }
    }
    return false;
}

TEST(GameStartup, OnlyTheStartupListRegistersSubsystemsAndHooks) {
    const fs::path source = fs::path(HARROWMARK_TEST_DIR).parent_path() / "src";
    int filesRead = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string file = fs::relative(entry.path(), source).string();
        if (file.rfind("startup/", 0) == 0) continue;
        ++filesRead;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!CallsARegistration(line)) continue;
            ADD_FAILURE() << file << ":" << number << " registers outside the start-up list: " << line;
        }
    }
    EXPECT_GT(filesRead, 100) << "the sources were not found";
}

}  // namespace
}  // namespace hm

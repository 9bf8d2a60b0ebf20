// Files written to hurt the loader: cycles of prefabs and assets, paths out of the asset
// folder, files that never end, trees too deep or too large, and overrides that resize a list
// holding references. Each is refused with one line (or, for the overrides, loads soundly).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_database.hpp"
#include "platform/assets/json_fields.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"
#include "platform/core/read_file.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;
using test::RecordHolder;

// The asset folder is `folder` while it lives, with an empty database before and after.
class AssetRootScope {
public:
    // The old root is saved in the initializer list, before the body sets the new one. The
    // database is cleared before the switch, so that nothing loaded under the old root answers for
    // a path under the new one.
    explicit AssetRootScope(const fs::path& folder) : previous_(AssetDatabase::Root()) {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(folder.string());
    }
    // Tests declare this scope before their load results, so those results are destroyed first,
    // and a loaded scene is gone by the time the database is cleared here.
    ~AssetRootScope() {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(previous_);
    }

private:
    // A string of its own, so that SetRoot cannot change the value to be restored.
    std::string previous_;
};

// A fresh folder of its own for files made by one test.
fs::path FreshFolder(const std::string& name) {
    // The process id keeps test processes running side by side apart, and `name` keeps the tests
    // of one process apart.
    fs::path folder = fs::path(testing::TempDir()) / ("hm_hostile_" + std::to_string(getpid()) + "_" + name);
    // A test that stopped at a failed ASSERT never reached its own clean-up, so leftovers may be
    // here. Removing a folder that does not exist is no error.
    fs::remove_all(folder);
    // Makes the folder and its "prefabs" child in one call. Other subfolders, such as "scenes",
    // are made by the tests that need them.
    fs::create_directories(folder / "prefabs");
    return folder;
}

// The stream is a temporary, closed at the end of the statement, so the text is on file before the
// loader opens it. Binary mode keeps the byte count exact, which the size checks need. The parent
// folder must exist already, as ofstream does not create it.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// `expected` may be just a part of the line, such as the tail of a chain of references. The checks
// are EXPECTs, so a failure still reports the others, each with the error text.
void ExpectRefused(const SceneLoadResult& r, const std::string& expected) {
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find(expected), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
}

// One row of the table below: a scene given as text, and what its refusal must say.
struct HostileCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    const char* scene;
    const char* expected;  // the refusal line contains this
};

class HostileReference : public ::testing::TestWithParam<HostileCase> {};

// The scene itself comes from the table as text; the prefabs and settings it refers to are read
// from the hostile fixtures folder.
TEST_P(HostileReference, IsRefusedWithOneLineNamingTheFault) {
    AssetRootScope assets(fs::path(HARROWMARK_TEST_DIR) / "fixtures" / "hostile");
    LogCapture quiet;
    ExpectRefused(LoadSceneText(GetParam().scene, "scenes/hostile.json"), GetParam().expected);
}

// A cycle is reported from the file that is met again, back to that file: ping -> pong -> ping.
// Asset references carry an "@" in the scene, which the refusal line leaves out. The absolute
// paths name files that exist on a usual Linux system, so it is the form of the path that must be
// refused, not a failure to open it. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileReference,
    ::testing::Values(
        HostileCase{"APrefabThatInstancesItself", R"({"nodes": [{"name": "S", "prefab": "prefabs/self.json"}]})",
                    "a cycle of references: prefabs/self.json -> prefabs/self.json"},
        HostileCase{"TwoPrefabsThatInstanceEachOther", R"({"nodes": [{"name": "P", "prefab": "prefabs/ping.json"}]})",
                    "a cycle of references: prefabs/ping.json -> prefabs/pong.json -> prefabs/ping.json"},
        HostileCase{"APrefabThatNamesItself", R"({"nodes": [{"name": "G", "prefab": "prefabs/names_itself.json"}]})",
                    "a cycle of references: prefabs/names_itself.json -> prefabs/names_itself.json"},
        HostileCase{"AnAssetThatNamesItself",
                    R"({"nodes": [{"name": "A", "components": [{"component": "Animator", "controller": "@settings/names_itself.json"}]}]})",
                    "a cycle of references: settings/names_itself.json -> settings/names_itself.json"},
        HostileCase{"TwoAssetsThatNameEachOther",
                    R"({"nodes": [{"name": "A", "components": [{"component": "Animator", "controller": "@settings/controller_a.json"}]}]})",
                    "settings/controller_a.json -> settings/controller_b.json -> settings/controller_a.json"},
        HostileCase{"APrefabPathUpAndOut", R"({"nodes": [{"name": "O", "prefab": "../scenes/first.json"}]})",
                    R"(node "O" field "prefab": cannot load prefab "../scenes/first.json" (../scenes/first.json: a path that leaves the asset folder))"},
        HostileCase{"APrefabWhoseChildLeavesTheFolder", R"({"nodes": [{"name": "E", "prefab": "prefabs/escapes.json"}]})",
                    "../../scenes/first.json: a path that leaves the asset folder"},
        HostileCase{"AnAbsolutePrefabPath", R"({"nodes": [{"name": "P", "prefab": "/etc/passwd"}]})",
                    "/etc/passwd: an absolute path; files are named relative to the asset folder"},
        HostileCase{"APrefabThatNeverEnds", R"({"nodes": [{"name": "Z", "prefab": "/dev/zero"}]})", "/dev/zero: an absolute path"},
        HostileCase{"AnAssetReferenceOutOfTheFolder",
                    R"({"nodes": [{"name": "A", "components": [{"component": "Probe", "target": "@prefabs/../../../etc/passwd"}]}]})",
                    "a path that leaves the asset folder"}),
    [](const ::testing::TestParamInfo<HostileCase>& p) { return std::string(p.param.name); });

// No file repeats in this chain, so the check for cycles cannot end it; only the count of nested
// files can.
TEST(HostileFiles, AChainOfThreeThousandNestedPrefabsIsRefusedByTheNestingLimit) {
    const fs::path folder = FreshFolder("chain");
    constexpr int kLength = 3000;
    for (int i = 0; i < kLength; ++i) {
        // File i instances file i + 1, and the last, p2999, has no child, so every reference in
        // the chain names a file that exists.
        const std::string child = i + 1 < kLength ? R"(, "children": [{"prefab": "prefabs/p)" + std::to_string(i + 1) + R"(.json"}])" : "";
        // For i = 0 this writes {"root": {"name": "P0", "children": [{"prefab":
        // "prefabs/p1.json"}]}}.
        Write(folder / "prefabs" / ("p" + std::to_string(i) + ".json"), R"({"root": {"name": "P)" + std::to_string(i) + "\"" + child + "}}");
    }
    AssetRootScope assets(folder);
    LogCapture quiet;
    // Counting starts at p0, so p31 is the 32nd file and still allowed, while p32 is the 33rd and
    // is refused. The message shortens the middle of the chain, which keeps it one readable line.
    ExpectRefused(LoadSceneText(R"({"nodes": [{"name": "Top", "prefab": "prefabs/p0.json"}]})", "scenes/chain.json"),
                  "prefabs and assets nested more than 32 deep: prefabs/p0.json -> ... -> prefabs/p31.json -> prefabs/p32.json");
    fs::remove_all(folder);
}

TEST(HostileFiles, ALinkThatLeadsOutOfTheAssetFolderIsRefused) {
    const fs::path folder = FreshFolder("link");
    // A second fresh folder, beside the asset folder and not within it, so the link's target truly
    // lies outside.
    const fs::path outside = FreshFolder("link_target") / "secret.json";
    // A well-formed prefab: if the link were followed it would load, so the refusal can come only
    // from where the link leads.
    Write(outside, R"({"root": {"name": "Secret"}})");
    fs::create_symlink(outside, folder / "prefabs" / "secret.json");
    // This link must be refused before any reading, since /dev/zero has no end.
    fs::create_symlink("/dev/zero", folder / "prefabs" / "zero.json");
    fs::create_directories(folder / "inside");
    Write(folder / "inside" / "real.json", R"({"root": {"name": "Real"}})");
    // The counterpart of the two links above: its target stays under the asset root, which shows
    // that links are judged by where they lead and are not forbidden as such.
    fs::create_symlink(folder / "inside" / "real.json", folder / "prefabs" / "inside.json");
    AssetRootScope assets(folder);
    LogCapture quiet;
    ExpectRefused(LoadSceneText(R"({"nodes": [{"name": "S", "prefab": "prefabs/secret.json"}]})", "s.json"),
                  "prefabs/secret.json: a path that a link leads out of the asset folder");
    ExpectRefused(LoadSceneText(R"({"nodes": [{"name": "Z", "prefab": "prefabs/zero.json"}]})", "s.json"),
                  "prefabs/zero.json: a path that a link leads out of the asset folder");
    SceneLoadResult inside = LoadSceneText(R"({"nodes": [{"name": "I", "prefab": "prefabs/inside.json"}]})", "s.json");
    EXPECT_TRUE(inside.scene) << "a link that stays inside the folder is followed: " << inside.error;
    // remove_all deletes the links themselves and does not follow them, so the outside folder
    // needs a removal of its own.
    fs::remove_all(folder);
    fs::remove_all(outside.parent_path());
}

TEST(HostileFiles, AFileOverTheSizeLimitIsRefusedUnread) {
    const fs::path folder = FreshFolder("huge");
    const fs::path huge = folder / "prefabs" / "huge.json";
    // resize_file needs a file that exists, so an empty one is made first.
    Write(huge, "");
    // 33 MiB is 34,603,008 bytes, one MiB past the limit of 33,554,432.
    fs::resize_file(huge, 33u * 1024 * 1024);  // sparse: nothing is written to the disk
    AssetRootScope assets(folder);
    LogCapture quiet;
    ExpectRefused(LoadSceneText(R"({"nodes": [{"name": "H", "prefab": "prefabs/huge.json"}]})", "s.json"),
                  "prefabs/huge.json: larger than 32 MiB");
    fs::remove_all(folder);
}

// Opening a FIFO to read normally waits for a writer, and none ever comes here, so a reader that
// did not look at the kind of file first would hang the test.
TEST(HostileFiles, ADeviceOrAFifoIsNotReadAsAFile) {
    const fs::path folder = FreshFolder("fifo");
    const fs::path fifo = folder / "fifo.json";
    // An ASSERT, because without the FIFO the loop below would test a missing file instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo.string()}) {
        FileRead read = ReadFileLimited(path, 1024);
        EXPECT_FALSE(read.text) << path;
        EXPECT_EQ(read.error, "not a regular file") << path;
    }
    const fs::path small = folder / "small.json";
    // The same 2000 bytes are read under two limits: 1024 refuses them, and 2000 returns them
    // whole, so a file exactly as large as the limit is accepted.
    Write(small, std::string(2000, ' '));
    EXPECT_EQ(ReadFileLimited(small.string(), 1024).error, "larger than 1024 bytes");
    EXPECT_EQ(ReadFileLimited(small.string(), 2000).text, std::string(2000, ' '));
    fs::remove_all(folder);
}

// A tree of `levels` nodes, one inside the next, as JSON; `top` opens the outermost node and
// `leaf` (a whole node) hangs below the innermost.
std::string Tower(int levels, const std::string& top = R"({"name": "L")", const std::string& leaf = "") {
    // `top` must be left without its closing brace, since the children and that brace are added
    // here. Tower(2) gives {"name": "L", "children": [{"name": "L"}]}.
    std::string text = top;
    // Starts at 1 because `top` is already the first level. The closing loop below runs equally
    // often, and the final brace closes `top`.
    for (int i = 1; i < levels; ++i) text += R"(, "children": [{"name": "L")";
    // Added while the innermost node is still open, so the leaf lies one level below it, at levels
    // + 1.
    if (!leaf.empty()) text += R"(, "children": [)" + leaf + "]";
    for (int i = 1; i < levels; ++i) text += "}]";
    return text + "}";
}

// No single file here comes near 256 levels, so the depth must be counted across the prefabs as
// they are put together.
TEST(HostileFiles, PrefabsCannotStackANodeTreePastTheDepthLimit) {
    const fs::path folder = FreshFolder("tall");
    Write(folder / "prefabs" / "tall.json", R"({"root": )" + Tower(100) + "}");
    // 99 levels with tall.json hung below. The instancing node is itself the root of that prefab,
    // so the sum is 99 + 100 = 199.
    Write(folder / "prefabs" / "taller.json", R"({"root": )" + Tower(99, R"({"name": "L")", R"({"name": "T", "prefab": "prefabs/tall.json"})") + "}");
    AssetRootScope assets(folder);
    LogCapture quiet;
    SceneLoadResult fits = LoadSceneText(R"({"nodes": [{"name": "A", "prefab": "prefabs/taller.json"}]})", "s.json");
    EXPECT_TRUE(fits.scene) << "199 levels fit: " << fits.error;
    // 90 levels of the scene's own above the 199 make 289, past the limit of 256.
    ExpectRefused(LoadSceneText(R"({"nodes": [)" + Tower(90, R"({"name": "L")", R"({"name": "A", "prefab": "prefabs/taller.json"})") + "]}", "s.json"),
                  "the prefab's nodes would lie more than 256 levels deep");
    fs::remove_all(folder);
}

// Two small files that multiply: neither the size limit nor the nesting limit would stop them.
TEST(HostileFiles, PrefabsOfPrefabsCannotMakeMoreThanTheObjectLimit) {
    const fs::path folder = FreshFolder("wide");
    std::string wide = R"({"root": {"name": "W", "children": [)";
    // One root and 600 children make 601 nodes. The separator is wrapped in std::string because
    // two plain literals cannot be joined with +.
    for (int i = 0; i < 600; ++i) wide += std::string(i ? "," : "") + R"({"name": "C"})";
    Write(folder / "prefabs" / "wide.json", wide + "]}}");
    std::string many = R"({"root": {"name": "M", "children": [)";
    // 500 instances of 601 nodes are 300,500, and the root makes 300,501, so the nodes alone
    // exceed 250,000.
    for (int i = 0; i < 500; ++i) many += std::string(i ? "," : "") + R"({"prefab": "prefabs/wide.json"})";
    Write(folder / "prefabs" / "many.json", many + "]}}");
    AssetRootScope assets(folder);
    LogCapture quiet;
    ExpectRefused(LoadSceneText(R"({"nodes": [{"name": "X", "prefab": "prefabs/many.json"}]})", "s.json"),
                  "more than 250000 nodes and components in one file");
    fs::remove_all(folder);
}

// The list goes from one element to nine and then to two. A pending reference that kept the
// address of an element would point into freed memory once the list moved, so this also guards the
// order in which references are resolved.
TEST(HostileFiles, AReferenceReadBeforeAnOverrideResizesItsListResolvesInTheNewList) {
    AssetRootScope assets(fs::path(HARROWMARK_TEST_DIR) / "fixtures" / "hostile");
    // The second override grows the list the first one filled, moving its elements; the third
    // empties one place the second filled.
    SceneLoadResult r = LoadSceneText(R"({"nodes": [{"name": "H", "prefab": "prefabs/holder.json", "overrides": [
        {"component": "RecordHolder", "fields": {"nodes": ["H/Inner"]}},
        {"component": "RecordHolder", "fields": {"nodes": ["H", "H/Inner", "H", "H/Inner", "H", "H/Inner", "H", "H/Inner", "H"]}},
        {"component": "RecordHolder", "fields": {"nodes": ["H/Inner", null]}}]}]})",
                                      "scenes/resized.json");
    ASSERT_TRUE(r.scene) << r.error;
    const auto* holder = r.scene->Find("H")->GetComponent<RecordHolder>();
    ASSERT_EQ(holder->nodes.size(), 2u);
    // References are written as paths from the scene's root, and Find takes the same form, so both
    // sides must give the very same node.
    EXPECT_EQ(holder->nodes[0].Get(), r.scene->Find("H/Inner"));
    EXPECT_EQ(holder->nodes[1].Get(), nullptr) << "the null written last wins over the earlier \"H\"";
}

// Every override of a reference forgets what was pending at its place: 100,000 of them in
// one list, each met again by a later override, cost no more than reading them.
TEST(HostileFiles, AnOverrideOfAHundredThousandReferencesLoadsAndTheLastWriteWins) {
    AssetRootScope assets(fs::path(HARROWMARK_TEST_DIR) / "fixtures" / "hostile");
    Json many = Json::array();
    // Even places name "H/Inner" and odd ones "H". The last override writes "H" at place 0 and
    // null at place 1, so both places differ from what was there before and a stale write would
    // show.
    for (int i = 0; i < 100000; ++i) many.push_back(i % 2 ? "H" : "H/Inner");
    const Json scene = {{"nodes", Json::array({{{"name", "H"},
                                                {"prefab", "prefabs/holder.json"},
                                                {"overrides", Json::array({{{"component", "RecordHolder"}, {"fields", {{"nodes", many}}}},
                                                                           {{"component", "RecordHolder"}, {"fields", {{"nodes", many}}}},
                                                                           {{"component", "RecordHolder"},
                                                                            {"fields", {{"nodes", Json::array({"H", nullptr})}}}}})}}})}};
    SceneLoadResult r = LoadSceneText(scene.dump(), "scenes/many_references.json");
    ASSERT_TRUE(r.scene) << r.error;
    const auto* holder = r.scene->Find("H")->GetComponent<RecordHolder>();
    // The shortest list came last and sets the size: the other 99,998 places must vanish along
    // with the references pending for them.
    ASSERT_EQ(holder->nodes.size(), 2u);
    EXPECT_EQ(holder->nodes[0].Get(), r.scene->Find("H"));
    EXPECT_EQ(holder->nodes[1].Get(), nullptr);
}

// No node of the game carries two components of a kind, nor any level more than about 110
// colliders: far past that, a file is refused before it can stall the game.
TEST(HostileFiles, TooManyComponentsOfAKindOrTooManyCollidersAreRefusedWithOneLine) {
    const fs::path folder = FreshFolder("heaps");
    Json crates = Json::array();
    // A thousand nodes with one collider each, so the limit on components of one type on a node
    // plays no part.
    for (int i = 0; i < 1000; ++i) crates.push_back({{"name", "C" + std::to_string(i)}, {"components", Json::array({{{"component", "BoxCollider"}}})}});
    Write(folder / "prefabs" / "crates.json", Json{{"root", {{"name", "Crates"}, {"children", crates}}}}.dump());
    AssetRootScope assets(folder);
    LogCapture quiet;
    // Builds a scene of one node, "N", that carries `count` components of the given type.
    auto OneNodeWith = [](int count, const char* type) {
        Json components = Json::array();
        for (int i = 0; i < count; ++i) components.push_back({{"component", type}});
        return Json{{"nodes", Json::array({{{"name", "N"}, {"components", components}}})}}.dump();
    };
    // Sixteen is the largest number allowed, and the next check adds just one more.
    EXPECT_TRUE(LoadSceneText(OneNodeWith(16, "RectTransform"), "scenes/sixteen.json").scene);
    ExpectRefused(LoadSceneText(OneNodeWith(17, "RectTransform"), "scenes/seventeen.json"),
                  "node \"N\" component \"RectTransform\": more than 16 components of one type on one node");

    Json heaps = Json::array();
    for (int i = 0; i < 2; ++i) heaps.push_back({{"name", "Heap" + std::to_string(i)}, {"prefab", "prefabs/crates.json"}});
    // Two instances hold 2000 colliders, under the limit of 2048; the third would bring 3000. The
    // colliders are counted over the whole scene, and the refusal names the node whose prefab went
    // past the limit.
    EXPECT_TRUE(LoadSceneText(Json{{"nodes", heaps}}.dump(), "scenes/two_heaps.json").scene);
    heaps.push_back({{"name", "Heap2"}, {"prefab", "prefabs/crates.json"}});
    ExpectRefused(LoadSceneText(Json{{"nodes", heaps}}.dump(), "scenes/three_heaps.json"),
                  "node \"Heap2\" field \"prefab\": more than 2048 colliders in one file");
    fs::remove_all(folder);
}

TEST(HostileFiles, ABadSceneIndexOrLayerTableIsRefusedWithOneLine) {
    const fs::path folder = FreshFolder("tables");
    fs::create_directories(folder / "scenes");
    AssetRootScope assets(folder);
    LogCapture log;
    struct Case {
        const char* index;
        const char* expected;
    };
    // In turn: a number too large for 32 bits, a value that is not a string, a negative index, and
    // digits followed by a letter.
    for (const Case& c : {Case{R"({"99999999999": "a.json"})", R"(scenes/index.json: field "99999999999": expected a build index)"},
                          Case{R"({"1": 5})", R"(scenes/index.json: field "1": expected a scene file)"},
                          Case{R"({"-1": "a.json"})", R"(field "-1")"},
                          Case{R"({"1x": "a.json"})", R"(field "1x")"}}) {
        // Each case overwrites the same file, so LoadIndex must read it afresh on every call.
        Write(folder / "scenes" / "index.json", c.index);
        std::string error;
        EXPECT_FALSE(SceneManager::LoadIndex(&error)) << c.index;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    SceneManager::Shutdown();

    // 4294967296 is 2 to the power 32; cut to 32 bits it would be 0, the number "Default" already
    // has.
    Write(folder / "layers.json", R"({"Default": 0, "Wrapped": 4294967296})");
    EXPECT_FALSE(Layers::Load()) << "a number past 32 bits must not wrap round to layer 0";
    EXPECT_TRUE(log.Contains(R"(layers.json: field "Wrapped": expected a layer number from 0 to 31)")) << log.Joined();
    // AssetRootScope restores the root but not the layer table, so the project's own table is
    // loaded here to be the last one read before the test ends.
    AssetDatabase::SetRoot(std::string(HARROWMARK_TEST_DIR) + "/../assets");
    EXPECT_TRUE(Layers::Load());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace hm

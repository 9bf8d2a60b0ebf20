// The layers of the code as a reader meets them: the engine layer below the game, core below
// the rest of the engine, and the renderer below the UI (it draws the plain items the UI hands
// it). A file that reaches up a layer fails here, naming the file and the include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hm {
namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to src/
    std::string target;
};

std::vector<Include> IncludesUnder(const std::string& folder) {
    const fs::path source = fs::path(HARROWMARK_TEST_DIR).parent_path() / "src";
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t at = line.find("#include ");
            if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
            const std::size_t open = line.find_first_of("<\"", at);
            const std::size_t close = open == std::string::npos ? open : line.find_first_of(">\"", open + 1);
            if (close == std::string::npos) continue;
            found.push_back({fs::relative(entry.path(), source).string(), line.substr(open + 1, close - open - 1)});
        }
    }
    return found;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The game's folders (a "folder/" include that is not the engine layer's).
bool IsGameInclude(const std::string& target) {
    const std::size_t slash = target.find('/');
    if (slash == std::string::npos || StartsWith(target, "platform/")) return false;
    for (const char* game : {"level", "player", "projectile", "enemy", "input", "hud", "menu", "profile", "services",
                             "kit", "level_tools"}) {
        if (target.compare(0, slash, game) == 0) return true;
    }
    return false;
}

bool IsThirdParty(const std::string& target) {
    for (const char* library : {"SDL", "epoxy/", "GL/", "AL/", "sqlite3", "openssl/", "nlohmann/", "bullet/", "btBullet",
                                "Bullet", "stb_", "tweeny"}) {
        if (StartsWith(target, library)) return true;
    }
    return false;
}

TEST(Layering, TheEngineLayerNeverIncludesTheGame) {
    const std::vector<Include> includes = IncludesUnder("platform");
    ASSERT_GT(includes.size(), 100u) << "the sources were not found or not read";
    for (const Include& include : includes) {
        EXPECT_FALSE(IsGameInclude(include.target)) << include.file << " includes " << include.target;
    }
}

TEST(Layering, TheGameIncludesNoThirdPartyHeader) {
    for (const char* game : {"level", "player", "projectile", "enemy", "input", "hud", "profile", "services"}) {
        if (!fs::exists(fs::path(HARROWMARK_TEST_DIR).parent_path() / "src" / game)) continue;
        for (const Include& include : IncludesUnder(game)) {
            EXPECT_FALSE(IsThirdParty(include.target)) << include.file << " includes " << include.target;
        }
    }
}

TEST(Layering, CoreStandsBelowEverything) {
    for (const Include& include : IncludesUnder("platform/core")) {
        if (!StartsWith(include.target, "platform/")) continue;
        EXPECT_TRUE(StartsWith(include.target, "platform/core/")) << include.file << " includes " << include.target;
    }
}

TEST(Layering, TheRendererDrawsTheInterfaceWithoutAskingItsWidgets) {
    for (const Include& include : IncludesUnder("platform/render")) {
        EXPECT_FALSE(StartsWith(include.target, "platform/ui/")) << include.file << " includes " << include.target;
    }
}

}  // namespace
}  // namespace hm

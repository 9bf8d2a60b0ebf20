// The game's materials: every file loads, the ones the game names by resource path exist,
// and the seven characters and the wall kinds are told apart by colour.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/assets/asset_database.hpp"
#include "platform/core/log.hpp"
#include "platform/render/material.hpp"

namespace hm {
namespace {

const std::string kAssetDir = std::string(HARROWMARK_TEST_DIR) + "/../assets";

class GameMaterials : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = AssetDatabase::Root();
        AssetDatabase::SetRoot(kAssetDir);
    }
    void TearDown() override {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(previousRoot_);
    }
    std::string previousRoot_;
};

float Distance(Color a, Color b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

TEST_F(GameMaterials, EveryMaterialFileLoads) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssetDir + "/materials")) {
        const std::string name = entry.path().stem().string();
        EXPECT_NE(Material::Load("Materials/" + name), nullptr) << name;
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST_F(GameMaterials, TheGameFindsItsMaterialsByResourcePath) {
    for (const char* path : {"Materials/Common", "Materials/water", "Materials/Ground", "Materials/Wall",
                             "Materials/MirrorWall", "Materials/Target", "Materials/ViewCone", "Materials/Preview"})
        EXPECT_NE(Material::Load(path), nullptr) << path;
    const Material* water = Material::Load("Materials/water");
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->transparent) << "water is drawn over the model";
    const Material* cone = Material::Load("Materials/ViewCone");
    ASSERT_NE(cone, nullptr);
    EXPECT_TRUE(cone->transparent && cone->doubleSided) << "the cone is a see-through fan";
}

TEST_F(GameMaterials, CharactersAndWallKindsAreToldApartByColour) {
    const std::vector<std::vector<std::string>> groups = {
        {"Rio", "Eva", "Caden", "James", "Draconia", "Bowi", "Thomas"},
        {"Wall", "MirrorWall", "Target", "Ground"},
    };
    for (const auto& group : groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            const Material* a = Material::Load("Materials/" + group[i]);
            ASSERT_NE(a, nullptr) << group[i];
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                const Material* b = Material::Load("Materials/" + group[j]);
                ASSERT_NE(b, nullptr) << group[j];
                EXPECT_GT(Distance(a->color, b->color), 0.3f) << group[i] << " and " << group[j] << " look alike";
            }
        }
    }
}

}  // namespace
}  // namespace hm

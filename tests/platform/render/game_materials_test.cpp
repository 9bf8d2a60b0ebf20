// The game's materials: every file loads, the ones the game names by resource path exist,
// and the seven characters and the wall kinds are told apart by colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <filesystem>
#include <set>

#include "platform/assets/asset_database.hpp"
#include "platform/core/log.hpp"
#include "platform/render/material.hpp"

namespace hm {
namespace {

// Checks the material files the game ships with, not test fixtures, so a bad or missing asset
// fails here. The fixture points the asset database at the real asset folder for each test and
// puts the earlier root back afterwards. The tests then walk the folder, load materials by the
// paths listed here, and compare colours pair by pair.
const std::string kAssetDir = std::string(HARROWMARK_TEST_DIR) + "/../assets";

class GameMaterials : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = AssetDatabase::Root();
        AssetDatabase::SetRoot(kAssetDir);
    }
    void TearDown() override {
        // The database is static and outlives the test, so both its contents and its root must be
        // reset for the tests that follow.
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(previousRoot_);
    }
    std::string previousRoot_;
};

// Straight-line distance in RGB, with alpha left out. A difference of 0.2 in every channel gives
// about 0.35, and 0.17 in every channel about 0.29.
float Distance(Color a, Color b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

TEST_F(GameMaterials, EveryMaterialFileLoadsAndNoTwoNamesDifferOnlyInCase) {
    std::set<std::string> lowerNames;
    int count = 0;
    // The environment kits keep theirs in folders of their own (materials/port/quay.json).
    const std::filesystem::path folder = kAssetDir + "/materials";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
        EXPECT_NE(Material::Load("Materials/" + name), nullptr) << name;
        std::string lower = name;
        // The cast to unsigned char matters: std::tolower is undefined for negative values other
        // than EOF, which a plain char can hold.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(lowerNames.insert(lower).second) << name << " clashes on a case-blind file system";
        ++count;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(count, 0);
}

TEST_F(GameMaterials, TheGameFindsItsMaterialsByResourcePath) {
    for (const char* path : {"Materials/Common", "Materials/water", "Materials/ground", "Materials/wall",
                             "Materials/mirror", "Materials/dummy_cloth", "Materials/view_cone", "Materials/aim_line"})
        EXPECT_NE(Material::Load(path), nullptr) << path;
    const Material* water = Material::Load("Materials/water");
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->transparent) << "water is drawn over the model";
    const Material* cone = Material::Load("Materials/view_cone");
    ASSERT_NE(cone, nullptr);
    EXPECT_TRUE(cone->transparent && cone->doubleSided) << "the cone is a see-through fan";
}

TEST_F(GameMaterials, CharactersAndWallKindsAreToldApartByColour) {
    const std::vector<std::vector<std::string>> groups = {
        {"rio_clothes", "eva_clothes", "caden_clothes", "james_clothes", "draconia_clothes", "bowi_clothes",
         "thomas_clothes"},
        {"wall", "mirror", "dummy_cloth", "ground", "crate"},
    };
    // Colours are compared only within a group, so a character may share a colour with a wall.
    // Starting j after i takes each pair once: 21 pairs for seven names, 10 for five.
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

// The guard cards: a card shows its guard's name, the description with its backslash-n as a
// line break, and the speed, view angle and looking pause on the bars and as numbers beside
// them; the shipped menu's cards carry the values of the guards the levels place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "menu/shop_test_scene.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/json_fields.hpp"

namespace hm {
namespace {

using testing::ShopMenuTest;

// Checks the guard cards from two sides. The first test opens and closes a card in the small shop
// scene and reads what the message shows. The second never starts a menu: it reads the shipped
// scene, the guard prefabs and their movement settings as plain JSON and compares the numbers, so
// a guard retuned without its card makes it fail.
class EnemyInfoCardsTest : public ShopMenuTest {};

Json ReadAsset(const std::string& relative) {
    std::ifstream in(AssetDatabase::Root() + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, text that is not valid JSON comes back as a discarded value
    // instead of throwing. A file that can't be opened ends the same way, as its text is empty.
    return Json::parse(text.str(), nullptr, false);
}

// The first component of this kind anywhere in a prefab's tree, or null.
const Json* FindComponent(const Json& node, const std::string& kind) {
    // Ends the search for anything that is not an object, such as a discarded value. A hit is a
    // pointer into the tree passed in, so that tree must outlive it.
    if (!node.is_object()) return nullptr;
    if (node.contains("components"))
        for (const Json& c : node["components"])
            if (c.value("component", "") == kind) return &c;
    // Depth first: a node's own components come before its children, and the first hit ends the
    // search.
    if (node.contains("children"))
        for (const Json& child : node["children"])
            if (const Json* found = FindComponent(child, kind)) return found;
    return nullptr;
}

TEST_F(EnemyInfoCardsTest, ACardShowsItsGuardOnTwoLinesAndThreeSliders) {
    KnownPlayer();
    StartShopMenu();
    menu().OnInfoMessageClicked(0);
    EXPECT_TRUE(Playing("click"));
    Settle();
    EXPECT_EQ(TextAt("Canvas/InfoMessage/Title"), "Guard");
    // The break is a real newline here, while the card's data spells it as a backslash and an n.
    EXPECT_EQ(TextAt("Canvas/InfoMessage/Description"), "Walks his patrol.\nHears every shot.");
    EXPECT_FLOAT_EQ(SliderAt("Canvas/InfoMessage/Speed").value(), 1.5f);
    EXPECT_FLOAT_EQ(SliderAt("Canvas/InfoMessage/FieldOfView").value(), 90);
    EXPECT_FLOAT_EQ(SliderAt("Canvas/InfoMessage/LookingDuration").value(), 1);
    EXPECT_EQ(TextAt("Canvas/InfoMessage/Speed/Value"), "1.5") << "the numbers beside the bars";
    EXPECT_EQ(TextAt("Canvas/InfoMessage/FieldOfView/Value"), "90");
    EXPECT_EQ(TextAt("Canvas/InfoMessage/LookingDuration/Value"), "1");
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/InfoMessage"), 1);
    EXPECT_FLOAT_EQ(DimmingAlpha(), 0.7f);
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Main) << "a message, not a menu";

    menu().OnInfoMessageClose();
    Settle();
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/InfoMessage"), 0);
    EXPECT_FALSE(Active("Canvas/DropShadow"));

    // This scene has one card, so 1 is the first index past the end and -1 lies before the start.
    // Both must leave the message closed.
    menu().OnInfoMessageClicked(1);  // no such card
    menu().OnInfoMessageClicked(-1);
    Settle();
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/InfoMessage"), 0);
}

TEST_F(EnemyInfoCardsTest, TheShippedCardsCarryTheGuardsRealSpeedViewAngleAndLookingPause) {
    const Json menuScene = ReadAsset("scenes/main_menu.json");
    const Json* manager = nullptr;
    for (const Json& node : menuScene["nodes"])
        if (const Json* found = FindComponent(node, "MainMenuManager")) manager = found;
    ASSERT_NE(manager, nullptr);
    const Json& cards = (*manager)["enemiesInfo"];
    // The order matters: each card is compared with the prefab at the same position, so a new
    // guard type needs its entry at the same place in both lists.
    const char* prefabs[] = {"prefabs/enemies/guard.json", "prefabs/enemies/guard_heavy.json"};
    // An ASSERT, because the loop indexes the cards by the length of the prefab list.
    ASSERT_EQ(cards.size(), std::size(prefabs)) << "one card per guard type";
    for (std::size_t i = 0; i < std::size(prefabs); ++i) {
        SCOPED_TRACE(prefabs[i]);
        const Json prefab = ReadAsset(prefabs[i]);
        const Json* controller = FindComponent(prefab["root"], "EnemyController");
        const Json* eye = FindComponent(prefab["root"], "FieldOfView");
        ASSERT_TRUE(controller && eye);
        // Drops the leading "@" of the reference, which leaves a path relative to the asset root:
        // "@settings/a.json" becomes "settings/a.json".
        std::string movementFile = (*controller)["movement"].get<std::string>().substr(1);  // "@settings/..."
        const Json movement = ReadAsset(movementFile);
        const Json& card = cards[i];
        // The speed lives in the movement settings the controller refers to; the view angle and
        // the pause stand in the prefab itself.
        EXPECT_FLOAT_EQ(card["speed"].get<float>(), movement["stats"]["movementSpeed"].get<float>());
        EXPECT_FLOAT_EQ(card["fieldOfView"].get<float>(), (*eye)["viewAngle"].get<float>());
        EXPECT_FLOAT_EQ(card["LookingDuration"].get<float>(), (*controller)["timeBetweenNormalMovement"].get<float>());
        const std::string description = card["description"];
        // The literal is two characters, a backslash and an n. Finding it at the same place from
        // the front and from the back means that it occurs exactly once.
        EXPECT_NE(description.find("\\n"), std::string::npos) << "two lines";
        EXPECT_EQ(description.find("\\n"), description.rfind("\\n")) << "and no more";
    }
}

}  // namespace
}  // namespace hm

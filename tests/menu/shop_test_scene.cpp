/*
 * Builds the shop scene by parsing the plain menu scene's JSON, adding or replacing nodes and
 * manager fields in memory, and writing it back to text that the base fixture loads. Nodes are
 * bound to the manager by path strings such as "Canvas/ShopMessage", so a node's name and every
 * path that mentions it have to change together. The fixture puts recording services in place
 * before a menu starts and keeps plain pointers to them for the tests. Its remaining helpers write
 * the profile directly or look nodes up by path, so tests can set a state and read the result
 * without going through the menu.
 */
#include "menu/shop_test_scene.hpp"

#include <memory>

#include "platform/assets/json_fields.hpp"
#include "platform/ui/image.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm::testing {
namespace {

// Empty lists are left out, so a plain node has no "children" key at all until something is added
// to it.
Json Named(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    Json n{{"name", name}};
    if (!components.empty()) n["components"] = std::move(components);
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

// Sets the active flag explicitly; passing true marks the one node of a group that shows at the
// start.
Json Hidden(Json node, bool active = false) {
    node["active"] = active;
    return node;
}

// A message built this way is not marked inactive, only scaled to nothing. The menu shows it by
// scaling it up to 1, which is why tests read its scale and not its active flag.
Json Scaled0(Json node) {
    node["scale"] = {0, 0, 0};
    return node;
}

Json TextNode(const std::string& name) { return Named(name, Json::array({{{"component", "Text"}}})); }

// A binding with a single entry that finds its target by node, component and method name. All
// three are strings, so the compiler does not notice a misspelt one.
Json Call(const std::string& method) {
    return {{"entries", Json::array({{{"target", "MainMenu"}, {"component", "MainMenuManager"}, {"method", method}}})}};
}

// Without a handler the slider has no binding, as for bars that only display a number. No starting
// value is given, so whatever a test reads was set by the menu.
Json SliderNode(const std::string& name, float max, const std::string& handler = "") {
    Json slider{{"component", "Slider"}, {"minValue", 0}, {"maxValue", max}};
    if (!handler.empty()) slider["onValueChanged"] = Call(handler);
    return Named(name, Json::array({slider}));
}

// A bar of the guard card, with the label that shows its number.
Json CardBar(const std::string& name, float max) {
    Json bar = SliderNode(name, max);
    bar["children"] = Json::array({TextNode("Value")});
    return bar;
}

// Returns the first child of that name and adds an empty one if there is none. The reference
// points into the parent's array, so adding another child to the same parent may invalidate it;
// finish with one child before asking for the next.
Json& Child(Json& parent, const std::string& name) {
    for (Json& child : parent["children"])
        if (child["name"] == name) return child;
    parent["children"].push_back(Named(name));
    return parent["children"].back();
}

}  // namespace

std::string ShopSceneJson(const MenuSceneOptions& options) {
    Json scene = Json::parse(MenuSceneJson(options));
    Json* canvas = nullptr;
    Json* manager = nullptr;
    // Keeps pointers into the node array, so no node may be added at the top level until the work
    // on the canvas and the manager is done. The manager must be the first component of its node.
    for (Json& node : scene["nodes"]) {
        if (node["name"] == "Canvas") canvas = &node;
        if (node["name"] == "MainMenu") manager = &node["components"][0];
    }

    // The shop's five buttons, in the shop's order.
    Json& shop = Child(*canvas, "ShopPanel");
    // These names reappear in the button paths below, and their order matches the product numbers
    // 0 to 4. Tests also rely on Silence being entry 0.
    const char* rows[] = {"Silence", "Reflected", "Curved", "Slowmotion", "SuperShoot"};
    for (const char* row : rows) shop["children"].push_back(Named(row, Json::array({{{"component", "Button"}}})));
    (*manager)["shopButtons"] = Json::array({
        {{"product", 0}, {"type", 0}, {"price", 30}, {"productCount", 2}, {"button", "Canvas/ShopPanel/Silence"}},
        {{"product", 1}, {"type", 0}, {"price", 40}, {"productCount", 2}, {"button", "Canvas/ShopPanel/Reflected"}},
        {{"product", 2}, {"type", 0}, {"price", 40}, {"productCount", 2}, {"button", "Canvas/ShopPanel/Curved"}},
        {{"product", 3}, {"type", 1}, {"price", 5}, {"productCount", 2}, {"button", "Canvas/ShopPanel/Slowmotion"}},
        {{"product", 4}, {"type", 1}, {"price", 8}, {"productCount", 1}, {"button", "Canvas/ShopPanel/SuperShoot"}}});

    // The bonus button's three looks, "loading" first; the bonus message with its icons.
    Json& bonus = Child(*canvas, "Bonus");
    // Replaces all the children of the bonus button instead of adding to them, so exactly these
    // three looks exist.
    bonus["children"] = Json::array({Hidden(Named("icon")), Hidden(Named("noConnection")), Hidden(Named("loading"), true)});
    Json icons = Json::array();
    // Only the Gem icon starts active, so showing another reward correctly also requires hiding
    // this one.
    for (const char* type : {"SilenceBullet", "ReflectiveBullet", "CurvedBullet", "Slowmotion", "SuperShoot", "Gold", "Gem"})
        icons.push_back(Hidden(Named(type), std::string(type) == "Gem"));
    Json messages = Json::array({
        Scaled0(Named("ShopMessage", Json::array(), Json::array({TextNode("Text")}))),
        Scaled0(Named("BonusRewardMessage", Json::array(), Json::array({Named("Icons", Json::array(), icons), TextNode("Count_text")}))),
        Scaled0(Named("InfoMessage", Json::array(),
                      Json::array({TextNode("Title"), TextNode("Description"), CardBar("Speed", 3),
                                   CardBar("FieldOfView", 180), CardBar("LookingDuration", 3)}))),
    });
    // Appending to the canvas may move its children, so the references to the shop and the bonus
    // button are not used after this.
    for (Json& message : messages) canvas->at("children").push_back(message);

    // The progress panel: the star count, the bar and four rewards, locked as the scene gives them.
    Json& progress = Child(*canvas, "ProgressPanel");
    progress["children"].push_back(TextNode("CurrentStars"));
    progress["children"].push_back(SliderNode("Bar", 100));
    Json rewards = Json::array();
    // The three arrays run in parallel: index 2 is the reward that needs 45 stars and gives 200 of
    // type 5, gold. The types count in the order of the bonus icons above, from 0 for silenced
    // bullets to 6 for gems.
    const int thresholds[] = {15, 30, 45, 60}, types[] = {0, 6, 5, 4}, amounts[] = {2, 5, 200, 3};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Reward" + std::to_string(i);
        // The button starts locked and its mark hidden, so an open button or a visible mark is the
        // menu's doing.
        progress["children"].push_back(Named(name, Json::array({{{"component", "Button"}, {"interactable", false}}}),
                                             Json::array({Hidden(Named("collected"))})));
        rewards.push_back({{"id", i}, {"button", "Canvas/ProgressPanel/" + name}, {"requiredStars", thresholds[i]},
                           {"type", types[i]}, {"amount", amounts[i]}});
    }

    // The settings' controls, wired as the shipped scene wires them.
    for (Json& child : canvas->at("children")) {
        // Overwrites the node in place, which keeps its position and leaves the array's size
        // alone, so the loop's iteration stays valid. Everything the plain scene gave the node is
        // dropped.
        if (child["name"] == "Music") child = SliderNode("Music", 1, "OnMusicSliderChanged");
        if (child["name"] == "Sounds") child = SliderNode("Sounds", 1, "OnSoundsSliderChanged");
    }
    canvas->at("children").push_back(
        Named("Notifications", Json::array({{{"component", "Toggle"}, {"onValueChanged", Call("OnNotificationToggleClicked")}},
                                            {{"component", "NotificationsToggle"}}})));
    // The position of an option is its value: 0 turns shadows off and 1 turns them on.
    canvas->at("children").push_back(Named(
        "Graphics", Json::array({{{"component", "Dropdown"},
                                  {"options", Json::array({{{"text", "Shadows off"}}, {{"text", "Shadows on"}}})},
                                  {"value", 1},
                                  {"onValueChanged", Call("OnGraphicChanged")}}})));

    // Adds to the component references the plain scene already holds; its other entries stay as
    // they were.
    Json& ui = (*manager)["uiComponents"];
    ui["msgShop"] = "Canvas/ShopMessage";
    ui["BonusRewardMessage"] = "Canvas/BonusRewardMessage";
    ui["infoMessagePanel"] = "Canvas/InfoMessage";
    ui["infoMessageTitle"] = "Canvas/InfoMessage/Title";
    ui["infoMessageDescription"] = "Canvas/InfoMessage/Description";
    ui["infoMsgSpeed"] = "Canvas/InfoMessage/Speed";
    ui["infoMsgFieldOfView"] = "Canvas/InfoMessage/FieldOfView";
    ui["infoMsglookingDuration"] = "Canvas/InfoMessage/LookingDuration";
    ui["currentStars"] = "Canvas/ProgressPanel/CurrentStars";
    ui["progressRewardButtons"] = rewards;
    ui["progressRewardBar"] = "Canvas/ProgressPanel/Bar";
    ui["GameQuality"] = "Canvas/Graphics";
    (*manager)["enemiesInfo"] = Json::array(
        {{{"name", "Guard"}, {"description", "Walks his patrol.\\nHears every shot."}, {"speed", 1.5},
          {"fieldOfView", 90}, {"LookingDuration", 1}}});

    // The top-level nodes are added last because growing the array may move the canvas and the
    // manager that the pointers above refer to.
    scene["nodes"].push_back(Named("Services", Json::array({{{"component", "ZorvikADManager"}}})));
    // This node sits at the top level and plays the track. The volume slider has the same name but
    // is reached as "Canvas/Music".
    scene["nodes"].push_back(Named("Music", Json::array({{{"component", "BackgroundMusic"}},
                                                         {{"component", "AudioSource"},
                                                          {"clip", "@audio/music.json"},
                                                          {"loop", true},
                                                          {"playOnAwake", true}}})));
    return scene.dump();
}

void ShopMenuTest::SetUp() {
    MenuTest::SetUp();
    PlatformServices::Reset();
    // Takes the raw pointer before ownership moves to the platform services. The fixture therefore
    // owns none of the recorders and must not delete them.
    auto install = [](auto made, auto installer) {
        auto* raw = made.get();
        installer(std::move(made));
        return raw;
    };
    ads = install(std::make_unique<RecordingAdService>(), &PlatformServices::InstallAds);
    notifications = install(std::make_unique<RecordingNotifications>(), &PlatformServices::InstallNotifications);
    share = install(std::make_unique<RecordingShareSheet>(), &PlatformServices::InstallShare);
    urls = install(std::make_unique<RecordingUrlOpener>(), &PlatformServices::InstallUrls);
}

void ShopMenuTest::TearDown() {
    // The base fixture goes first, so the recorders are still installed while it tears the menu
    // down. After the reset the four pointers must not be used.
    MenuTest::TearDown();
    PlatformServices::Reset();
}

MainMenuManager& ShopMenuTest::StartShopMenu(const MenuSceneOptions& options) {
    // A second call within a test acts as a relaunch: the scene is built anew while the profile
    // keeps its contents.
    return StartMenuScene(ShopSceneJson(options));
}

void ShopMenuTest::Balances(int gold, int gems) {
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::GoldCoins, gold);
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::GemCoins, gems);
}

void ShopMenuTest::StarsInLevels(int levels, int starsEach) {
    // Raises or lowers the reached level to the given count. Levels above it keep the stars they
    // had, as only levels 1 to that count are written.
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::ThePortMaxLevel, levels);
    for (int level = 1; level <= levels; ++level)
        ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::LevelStarsKey(level), starsEach);
}

ui::Button& ShopMenuTest::ButtonAt(const std::string& path) {
    Node* node = Find(path);
    EXPECT_TRUE(node && node->GetComponent<ui::Button>()) << path;
    return *node->GetComponent<ui::Button>();
}

ui::Slider& ShopMenuTest::SliderAt(const std::string& path) {
    Node* node = Find(path);
    EXPECT_TRUE(node && node->GetComponent<ui::Slider>()) << path;
    return *node->GetComponent<ui::Slider>();
}

std::string ShopMenuTest::TextAt(const std::string& path) {
    Node* node = Find(path);
    const ui::Text* text = node ? node->GetComponent<ui::Text>() : nullptr;
    // A missing node or label gives a text that names the path, so the failed comparison tells
    // where to look.
    return text ? text->text : "(no text at " + path + ")";
}

bool ShopMenuTest::Active(const std::string& path) {
    // A missing node counts as inactive, and only the node's own flag is read, not those of its
    // parents.
    const Node* node = Find(path);
    return node && node->activeSelf();
}

float ShopMenuTest::DimmingAlpha() {
    const Node* node = Find("Canvas/DropShadow");
    const ui::Image* image = node ? node->GetComponent<ui::Image>() : nullptr;
    // -1 lies outside the range of an alpha value, so a missing layer cannot pass for a
    // transparent one.
    return image ? image->color.a : -1.0f;
}

}  // namespace hm::testing

/*
 * Builds a complete menu scene as JSON text, loads it through the engine's own scene loader and
 * drives it with input events and fixed frames of 1/60 second. Small helpers make the nodes, and
 * MenuSceneJson joins them and gives MainMenuManager its references as node paths, so a node and
 * the path naming it must change together. StartMenu activates the scene and runs its first frame;
 * tests then look nodes up by the same paths. Pushed input takes effect only when a frame runs,
 * which is why the press helpers end with one.
 */
#include "menu/menu_test_scene.hpp"

#include "platform/assets/json_fields.hpp"

namespace hm::testing {
namespace {

// The order matters: characters and info cards are both built from this list, so an index means
// the same person in each. Index 2 is Caden, and tests depend on that.
const char* kCharacters[] = {"Rio", "Eva", "Caden", "James", "Draconia", "Bowi", "Thomas"};

// Empty arrays are left out, so a plain node is only its name. Position, scale, active, tag and
// layer are not parameters; callers set them on the returned object.
Json Named(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    Json n{{"name", name}};
    if (!components.empty()) n["components"] = std::move(components);
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

Json TextNode(const std::string& name, const std::string& value = "") {
    return Named(name, Json::array({{{"component", "Text"}, {"text", value}}}));
}

// A level button with its lock and three star images, switched off as the scene gives them.
Json LevelButton(const std::string& name) {
    // Two ways of being off: each star node stays active with its Image disabled, while the lock
    // node is inactive as a whole. Code that shows them has to switch the matching one.
    Json stars = Json::array();
    for (int i = 0; i < 3; ++i)
        stars.push_back(Named("Star" + std::to_string(i), Json::array({{{"component", "Image"}, {"enabled", false}}})));
    Json locked = Named("Locked");
    locked["active"] = false;
    return Named(name, Json::array({{{"component", "RectTransform"}, {"sizeDelta", {100, 100}}}, {{"component", "Button"}}}),
                 Json::array({locked, Named("Stars", Json::array(), stars)}));
}

// Also appends each button's full path to paths, in button order, so entry k always names Lk. A
// count of 2 for "PortLevels" adds Canvas/PortLevels/L0 and Canvas/PortLevels/L1. The paths hold
// only if the returned list becomes a child of Canvas.
Json LevelList(const std::string& name, int count, Json& paths) {
    Json buttons = Json::array();
    for (int k = 0; k < count; ++k) {
        const std::string button = "L" + std::to_string(k);
        buttons.push_back(LevelButton(button));
        paths.push_back("Canvas/" + name + "/" + button);
    }
    Json list = Named(name, Json::array(), buttons);
    // Parks the list below its shown place, at the same -706 that the shop and progress panels use
    // when hidden.
    list["position"] = {0, -706, 0};
    return list;
}

// An environment: its caption button and lock, and the tagged, tappable model.
Json Environment(const std::string& name, const std::string& tag, float y, bool colliderOn) {
    // colliderOn governs both the model's collider and the caption button below, so an environment
    // starts either reachable in both ways or in neither.
    Json model = Named("Model", Json::array({{{"component", "BoxCollider"}, {"size", {4, 2, 1}}, {"enabled", colliderOn}},
                                              {{"component", "MeshFilter"}, {"primitive", 0}},
                                              {{"component", "MeshRenderer"}, {"materials", {"@materials/locked.json"}}}}));
    model["tag"] = tag;
    // Has to match the "previewable" entry in the manager's settings, which names the layer whose
    // models can be turned.
    model["layer"] = "MenuModel";
    // The lambda in MenuSceneJson refers to Button, Progress, Stars and Required by path, so these
    // names and their nesting under UI are fixed.
    Json button = Named("Button", Json::array({{{"component", "Button"}, {"interactable", colliderOn}}}),
                        Json::array({TextNode("name", "Locked"), TextNode("Progress"), TextNode("Stars"), Named("Required")}));
    Json env = Named(name, Json::array(), Json::array({model, Named("UI", Json::array(), Json::array({button, Named("Locked")}))}));
    env["position"] = {0, y, -3};
    // Starts invisible at scale 0; the play button grows it to 0.3.
    env["scale"] = {0, 0, 0};
    return env;
}

}  // namespace

// The order of the steps matters. Building the canvas fills portPaths and forestPaths through
// LevelList, so the manager, which copies those arrays into its level settings, has to be put
// together afterwards.
std::string MenuSceneJson(const MenuSceneOptions& o) {
    Json portPaths = Json::array(), forestPaths = Json::array();
    Json characters = Json::array(), line = Json::array(), cards = Json::array(), cardPaths = Json::array();
    for (const char* name : kCharacters) {
        // The box is 2 high and centred at y 1, so it reaches from the node's origin up to 2. The
        // origin itself is on the edge, which is why tests press a little away from it.
        Json c = Named(name, Json::array({{{"component", "BoxCollider"}, {"center", {0, 1, 0}}, {"size", {1, 2, 1}}}}));
        c["layer"] = "MenuModel";
        characters.push_back(c);
        line.push_back({{"transform", std::string("Characters/") + name}, {"name", name}});
        Json card = Named(name);
        card["scale"] = {0, 0, 0};
        cards.push_back(card);
        cardPaths.push_back(std::string("Canvas/Cards/") + name);
    }
    // Nodes without a position rest at zero, and the tests use that as the shown place of the main
    // buttons. The ones that start hidden are moved or scaled in the loops below.
    Json canvas = Named("Canvas", Json::array(), Json::array({
        Named("Settings"), Named("Shop"), Named("Characters"), Named("Play"), Named("Share"), Named("Bonus"), Named("Progress"),
        Named("Back"), TextNode("Gold"), TextNode("Gems"), TextNode("Silence"), TextNode("Reflected"), TextNode("Curved"),
        TextNode("Slowmotion"), TextNode("Super"),
        Named("Select", Json::array(), Json::array({Named("Lock_image"), TextNode("PriceText")})),
        Named("Next"), Named("Previous"), Named("GoldIcon"), Named("GemIcon"), Named("Cards", Json::array(), cards),
        LevelList("PortLevels", o.portButtons, portPaths), LevelList("ForestLevels", o.forestButtons, forestPaths),
        Named("ShopPanel"), Named("ProgressPanel"), Named("SettingsPanel"), Named("Review"),
        Named("DropShadow", Json::array({{{"component", "Image"}, {"color", {0, 0, 0, 0}}}})),
        Named("Message", Json::array(), Json::array({Named("msg_buy_button"), TextNode("Text")})),
        Named("Music", Json::array({{{"component", "Slider"}}})), Named("Sounds", Json::array({{{"component", "Slider"}}})),
    }));
    // Named takes no active flag, position or scale, so these loops patch finished children by
    // name. They look only at direct children of the canvas, and a name that matches none changes
    // nothing, without an error.
    for (Json& child : canvas["children"])
        if (child["name"] == "DropShadow") child["active"] = false;  // the dimming layer starts off
    for (const char* hidden : {"ShopPanel", "ProgressPanel"})
        for (Json& child : canvas["children"])
            if (child["name"] == hidden) child["position"] = {0, -706, 0};
    for (Json& child : canvas["children"])
        if (child["name"] == "Back") child["position"] = {-100, 0, 0};
    for (const char* hiddenNode : {"SettingsPanel", "Review", "Message"})
        for (Json& child : canvas["children"])
            if (child["name"] == hiddenNode) child["scale"] = {0, 0, 0};
    // The browse buttons wait at y -152 and slide up to 0 when the character menu opens.
    for (const char* browse : {"Select", "Next", "Previous"})
        for (Json& child : canvas["children"])
            if (child["name"] == browse) child["position"] = {0, -152, 0};

    // Keys are the manager's field names, including their odd spellings, and values are paths to
    // the nodes built above. A transitionSpeed of 0.3 is the slide's length in seconds, so 9
    // frames at 60 per second are half of it.
    Json ui{{"btnSettings", "Canvas/Settings"}, {"btnShop", "Canvas/Shop"}, {"btnCharacter", "Canvas/Characters"},
            {"btnPlay", "Canvas/Play"}, {"btnShare", "Canvas/Share"}, {"btnBonus", "Canvas/Bonus"},
            {"btnProgress", "Canvas/Progress"}, {"btnBack", "Canvas/Back"}, {"GoldCoins", "Canvas/Gold"},
            {"GemCoins", "Canvas/Gems"}, {"invSilenceBullet", "Canvas/Silence"}, {"invReflectedBullet", "Canvas/Reflected"},
            {"invCurvedBullet", "Canvas/Curved"}, {"invSlowmotion", "Canvas/Slowmotion"}, {"invSuperShoot", "Canvas/Super"},
            {"dropShadow", "Canvas/DropShadow"}, {"reviewMessage", "Canvas/Review"}, {"shopPanel", "Canvas/ShopPanel"},
            {"progressPanel", "Canvas/ProgressPanel"}, {"transitionSpeed", 0.3}, {"btnSelect", "Canvas/Select"},
            {"btnNext", "Canvas/Next"}, {"btnPrevious", "Canvas/Previous"}, {"gemPriceImage", "Canvas/GemIcon"},
            {"goldPriceImage", "Canvas/GoldIcon"}, {"infoCards", cardPaths}, {"cardTransitionsSpeed", 0.3},
            {"cardScaleSpeed", 0.3}, {"message", "Canvas/Message"}, {"settingsPanel", "Canvas/SettingsPanel"},
            {"musicSlider", "Canvas/Music"}, {"soundsSlider", "Canvas/Sounds"}};
    // The total is taken from the path list itself, so the number shown in "1/15" follows the
    // button count in the options and cannot drift from it.
    auto environment = [](const std::string& root, const std::string& list, const Json& levels, int required) {
        return Json{{"transform", "Environments/" + root}, {"LevelsList", "Canvas/" + list}, {"Levels", levels},
                    {"requiredStars_amount", required}, {"RequiredStart_current", "Environments/" + root + "/UI/Button/Stars"},
                    {"TotalLevelsCount", levels.size()}, {"Progress", "Environments/" + root + "/UI/Button/Progress"},
                    {"EnviroenemntButton", "Environments/" + root + "/UI/Button"},
                    {"Requiredlabel", "Environments/" + root + "/UI/Button/Required"}};
    };
    // Tests calculate with these settings: a sensitivity of 0.5 turns a drag of 10 pixels into 5
    // degrees.
    Json manager{{"component", "MainMenuManager"},
                 {"previewSettings", {{"sensitivity", 0.5}, {"previewable", {"MenuModel"}}}},
                 {"uiComponents", ui},
                 {"charactersSettings", {{"characters", line}, {"transitionSpeed", 0.3}}},
                 {"cameraMovement", {{"camera", "Main Camera"}, {"characterMenuYMovement", 0.6}}},
                 {"levelsSettings",
                  {{"thePort", environment("ThePort", "PortLevels", portPaths, 0)},
                   {"theForest", environment("TheForest", "ForestLevels", forestPaths, o.forestRequiredStars)},
                   {"CameraZMovevement", 4},
                   {"transitionSpeed", 0.5},
                   {"LevelsIdsStarsFrom", 1}}},
                 {"DevMode", o.devMode}};
    Json camera = Named("Main Camera", Json::array({{{"component", "Camera"}, {"fieldOfView", 40}}}));
    camera["tag"] = "MainCamera";
    // The starting point of both camera moves: 0.6 up from y 1 gives 1.6 in the character menu,
    // and 4 forward from z -8 gives -4 in the environments.
    camera["position"] = {0, 1, -8};
    Json nodes = Json::array({
        Named("Profile", Json::array({{{"component", "PlayerPrefsContoller"}}})),
        Named("MainMenu", Json::array({manager})),
        camera,
        Named("orthCamera", Json::array(),
              Json::array({Named("GlobalAudioSource", Json::array({{{"component", "AudioSource"}, {"playOnAwake", false}}}))})),
        Named("Audio", Json::array({{{"component", "AudioManager"},
                                     {"commonAudio",
                                      {{"UiClicked", "@audio/click.json"},
                                       {"CharacterBuyed", "@audio/coin.json"},
                                       {"UiBackClicked", "@audio/back.json"}}}}})),
        Named("Characters", Json::array(), characters),
        Named("Environments", Json::array(),
              Json::array({Environment("ThePort", "minimap_port", 1.5f, true),
                           Environment("TheForest", "minimap_forest", 0.2f, false)})),
        canvas,
    });
    return Json{{"name", "Menu"}, {"nodes", nodes}}.dump();
}

void MenuTest::SetUp() {
    AudioServicesTest::SetUp();
    // A fixed size keeps screen points and drag distances the same in every run. It is set before
    // any scene is loaded, because ScreenPointOf projects through the camera onto this screen.
    Screen::SetSize(540, 960);
    Application::Reset();
    // This setting belongs to the class and not to a scene, so it would otherwise carry over from
    // one test to the next.
    MainMenuManager::SetDevModeFromCommandLine(false);
}

void MenuTest::TearDown() {
    Application::Reset();
    AudioServicesTest::TearDown();
}

// Can be called again within a test; each call loads a new scene with its own manager, so use the
// newly returned reference. The checks are EXPECT because GoogleTest's ASSERT macros work only in
// functions returning void.
MainMenuManager& MenuTest::StartMenu(const MenuSceneOptions& options) {
    SceneLoadResult load = LoadSceneText(MenuSceneJson(options), "menu.json", 0);
    EXPECT_TRUE(load.scene) << load.error;
    SceneManager::Activate(std::move(load.scene));
    // One frame lets the menu's start code run before the caller looks at it. Slides begun there
    // are still moving, so tests call Settle before they check positions.
    engine_.Frame(1.0f / 60);
    EXPECT_TRUE(MainMenuManager::Instance);
    return *MainMenuManager::Instance;
}

Node* MenuTest::Find(const std::string& path) const {
    Scene* scene = SceneManager::GetActiveScene();
    return scene ? scene->Find(path) : nullptr;
}

// Local and not world coordinates, so results compare directly with the positions written in
// MenuSceneJson.
Vector3 MenuTest::LocalPosition(const std::string& path) const {
    const Node* node = Find(path);
    return node ? node->localPosition() : Vector3{};
}

// Reads x alone, as the scales in this scene are the same on all axes. A missing node gives -1,
// which can't be mistaken for hidden (0) or shown (1).
float MenuTest::ScaleOf(const std::string& path) const {
    const Node* node = Find(path);
    return node ? node->localScale().x : -1.0f;
}

// Projects the node's origin in world space and drops the depth. The result holds only while the
// camera and the node stay put, so take it after the slides have ended.
Vector2 MenuTest::ScreenPointOf(const std::string& path) const {
    const Node* node = Find(path);
    const Camera* camera = Camera::main();
    if (!node || !camera) return {};
    Vector3 p = camera->WorldToScreenPoint(node->position());
    return {p.x, p.y};
}

// Runs holdFrames + 1 frames: the press is seen in the first, each move in the frame after it was
// pushed, and the last move together with the release. With dx 10 and 4 frames the moves are 2.5,
// 5, 7.5 and 10, so the release adds no distance of its own. With 0 frames the loop and its
// division are skipped, and press and release share one frame.
void MenuTest::PressAt(Vector2 point, int holdFrames, float dx) {
    Input::Push(InputEvent{InputEventType::PointerDown, point});
    for (int i = 0; i < holdFrames; ++i) {
        engine_.Frame(1.0f / 60);
        const float step = dx * static_cast<float>(i + 1) / static_cast<float>(holdFrames);
        Input::Push(InputEvent{InputEventType::PointerMove, {point.x + step, point.y}});
    }
    Input::Push(InputEvent{InputEventType::PointerUp, {point.x + dx, point.y}});
    engine_.Frame(1.0f / 60);
}

// Sends only the key going down, then runs the frame that handles it, so the menu has reacted by
// the time this returns.
void MenuTest::PressBackKey() {
    InputEvent key{InputEventType::KeyDown, {}};
    key.key = KeyCode::Escape;
    Input::Push(key);
    engine_.Frame(1.0f / 60);
}

// Goes through every voice by index, so that a later check for a playing sound finds only what was
// started after this call.
void MenuTest::StopAllVoices() {
    for (int v = 0; v < backend_->VoiceCount(); ++v) backend_->Stop(v);
}

}  // namespace hm::testing

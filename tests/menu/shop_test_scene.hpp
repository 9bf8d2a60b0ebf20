// The menu's test scene with the shop, the bonus, the progress rewards, the guard cards and
// the settings added: the panels and messages with the children the handlers use, the
// settings' controls wired to their handlers, the ad manager and a music player, and
// recording backends in every device-service slot.
#pragma once

#include <string>

#include "menu/menu_test_scene.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "platform/service_backends/recording_services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace hm::testing {

// The progress rewards (ids 0..3) need 15, 30, 45 and 60 stars and give 2 silenced bullets,
// 5 gems, 200 gold and 3 super shots.
std::string ShopSceneJson(const MenuSceneOptions& options);

class ShopMenuTest : public MenuTest {
protected:
    void SetUp() override;
    void TearDown() override;

    MainMenuManager& StartShopMenu(const MenuSceneOptions& options = {});
    // The profile holds these balances.
    void Balances(int gold, int gems);
    // Levels 1..levels reached, each holding exactly `starsEach` stars.
    void StarsInLevels(int levels, int starsEach);

    ui::Button& ButtonAt(const std::string& path);
    ui::Slider& SliderAt(const std::string& path);
    std::string TextAt(const std::string& path);
    bool Active(const std::string& path);
    float DimmingAlpha();
    // Runs the 2 s until the menu attaches its bonus handlers, and a frame more.
    void WaitForBonusHandlers() { Frames(125); }

    RecordingAdService* ads = nullptr;
    RecordingNotifications* notifications = nullptr;
    RecordingShareSheet* share = nullptr;
    RecordingUrlOpener* urls = nullptr;
};

}  // namespace hm::testing

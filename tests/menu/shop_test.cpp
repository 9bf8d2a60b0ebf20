// The shop: each button buys its product for its price with the values it was bound with;
// a balance below the price shows the not-enough message over a half-dark layer, a balance
// equal to it buys; buying is silent and a product or currency outside the shop buys nothing.
#include <gtest/gtest.h>

#include <string>

#include "menu/shop_test_scene.hpp"
#include "platform/core/log.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

using Keys = PlayerPrefsKeys;
using testing::ShopMenuTest;

class ShopTest : public ShopMenuTest {
protected:
    // A known player's menu with the shop open.
    void OpenShop() {
        KnownPlayer();
        StartShopMenu();
        menu().OnShopButtonClicked();
        Settle();
        // Drops whatever sounds opening the shop started, so the silence checks that follow hear
        // only what the test's own presses cause.
        StopAllVoices();
    }
};

TEST_F(ShopTest, EachButtonBuysItsProductWhenTheBalanceCoversThePrice) {
    // Each row gives the balances before the press, the stock key and its gain, the balances after
    // it, and the expected log line, which reads product, currency, price, count.
    struct Case {
        const char* button;
        int gold, gems;
        std::string_view stock;
        int stockGained;
        int goldAfter, gemsAfter;
        const char* logLine;
    };
    // Three rows hold exactly the price and must end at zero in that currency. The others keep a
    // remainder: 45 - 40 = 5 gold and 9 - 8 = 1 gem. Where the other currency is not zero, it must
    // stay as it was.
    const Case cases[] = {
        {"Silence", 30, 0, Keys::SilenceShoots, 2, 0, 0, "SilenceBullet, GoldCoins, 30, 2"},
        {"Reflected", 45, 1, Keys::ReflectedShoots, 2, 5, 1, "ReflectiveBullet, GoldCoins, 40, 2"},
        {"Curved", 40, 0, Keys::CurvedShoots, 2, 0, 0, "CurvedBullet, GoldCoins, 40, 2"},
        {"Slowmotion", 3, 5, Keys::Slowmotion, 2, 3, 0, "Slowmotion, Gems, 5, 2"},
        {"SuperShoot", 0, 9, Keys::SuperShoot, 1, 0, 1, "SuperShoot, Gems, 8, 1"},
    };
    OpenShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Sets both balances afresh, so a row does not depend on what the row before it left.
        Balances(c.gold, c.gems);
        const int stockBefore = ZorvikPlayerPrefs::GetInt(c.stock);
        // Created inside the loop so that each row is matched only against lines logged during its
        // own purchase.
        LogCapture log;
        ButtonAt(std::string("Canvas/ShopPanel/") + c.button).Press();
        EXPECT_TRUE(log.Contains(c.logLine));
        EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), c.goldAfter);
        EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GemCoins), c.gemsAfter);
        EXPECT_EQ(ZorvikPlayerPrefs::GetInt(c.stock), stockBefore + c.stockGained);
        EXPECT_FALSE(Active("Canvas/DropShadow")) << "no message";
        Settle();
        EXPECT_FALSE(Playing("click") || Playing("coin")) << "buying is silent";
    }
    // The labels: the balances animate to their new values, the stocks change at once.
    EXPECT_EQ(TextAt("Canvas/Gold"), "0");
    EXPECT_EQ(TextAt("Canvas/Gems"), "1");
    EXPECT_EQ(TextAt("Canvas/Super"), std::to_string(ZorvikPlayerPrefs::GetInt(Keys::SuperShoot)));
}

TEST_F(ShopTest, ABalanceBelowThePriceShowsTheMessageOfItsCurrencyAndBuysNothing) {
    struct Case {
        const char* button;
        int gold, gems;
        const char* text;
    };
    // Each balance is one below the price, 29 for 30 gold and 7 for 8 gems, while the other
    // currency would cover it. A check against the wrong currency would therefore let the purchase
    // through.
    const Case cases[] = {
        {"Silence", 29, 100, "You Don't Have Enough Gold Coins."},
        {"SuperShoot", 100, 7, "You Don't Have Enough Gems."},
    };
    OpenShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Balances(c.gold, c.gems);
        // Both stocks are read in both rows, so a refusal that still handed out either product
        // would show.
        const int silenced = ZorvikPlayerPrefs::GetInt(Keys::SilenceShoots);
        const int super = ZorvikPlayerPrefs::GetInt(Keys::SuperShoot);
        ButtonAt(std::string("Canvas/ShopPanel/") + c.button).Press();
        Settle();
        EXPECT_EQ(TextAt("Canvas/ShopMessage/Text"), c.text);
        EXPECT_FLOAT_EQ(ScaleOf("Canvas/ShopMessage"), 1);
        EXPECT_TRUE(Active("Canvas/DropShadow"));
        EXPECT_FLOAT_EQ(DimmingAlpha(), 0.5f) << "half dark";
        EXPECT_FALSE(Playing("click")) << "refusing is silent too";
        EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), c.gold);
        EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GemCoins), c.gems);
        EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::SilenceShoots), silenced);
        EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::SuperShoot), super);

        // The back key must not leave the shop while the message is up; the message's close
        // handler is what takes it away.
        PressBackKey();
        EXPECT_EQ(menu().currentMenu, CurrentMenu::shop) << "the back key waits for the message's own button";
        menu().OnShopMsgCloseClicked();
        EXPECT_TRUE(Playing("click"));
        Settle();
        EXPECT_FLOAT_EQ(ScaleOf("Canvas/ShopMessage"), 0);
        EXPECT_FALSE(Active("Canvas/DropShadow"));
        // The close handler has just played a click, which would break the next row's check that
        // refusing is silent.
        StopAllVoices();
    }
}

TEST_F(ShopTest, TheButtonsKeepTheValuesTheyWereBoundWith) {
    KnownPlayer();
    Balances(100, 0);
    MainMenuManager& m = StartShopMenu();
    // Entry 0 is the Silence button, bound at 30 gold for 2. From 100 gold the bound values leave
    // 70 and add 2; the changed ones would leave 10 and add 7.
    m.shopButtons[0].price = 90;  // a change after the menu started reaches no button
    m.shopButtons[0].productCount = 7;
    const int silenced = ZorvikPlayerPrefs::GetInt(Keys::SilenceShoots);
    ButtonAt("Canvas/ShopPanel/Silence").Press();
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), 70);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::SilenceShoots), silenced + 2);
}

TEST_F(ShopTest, AProductOrCurrencyOutsideTheShopBuysNothingAndShowsNothing) {
    KnownPlayer();
    Balances(100, 100);
    MainMenuManager& m = StartShopMenu();
    LogCapture log;
    // The casts make values the enums do not name. The first call pairs an unknown product with a
    // real currency, the second a real product with an unknown currency, so each is refused on its
    // own.
    m.OnBuyShopProduct(static_cast<ShopProduct>(9), PriceType::GoldCoins, 10, 1);
    m.OnBuyShopProduct(ShopProduct::SilenceBullet, static_cast<PriceType>(4), 10, 1);
    // The attempt is logged even though nothing is bought, and a value without a name appears as
    // its number.
    EXPECT_TRUE(log.Contains("9, GoldCoins, 10, 1"));
    EXPECT_TRUE(log.Contains("SilenceBullet, 4, 10, 1"));
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), 100);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GemCoins), 100);
    EXPECT_FALSE(Active("Canvas/DropShadow"));
}

}  // namespace
}  // namespace hm

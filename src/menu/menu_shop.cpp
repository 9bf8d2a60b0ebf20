/*
 * Carries a shop click from the button to the profile. BindShopButtons gives each button a
 * listener that calls the menu's OnBuyShopProduct with the values it captured. The purchase
 * handler compares the stored balance with the price, then either opens the message or picks the
 * matching profile function through PurchaseOf, calls it and refreshes the labels. The helper
 * keeps nothing but a reference to the menu, which must outlive it.
 */
#include "menu/menu_shop.hpp"

#include <string>

#include "menu/main_menu_manager.hpp"
#include "menu/menu_nodes.hpp"
#include "menu/reward_keys.hpp"
#include "platform/core/log.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {

namespace {

using Keys = PlayerPrefsKeys;

// The not-enough message darkens the menu less than the other messages.
constexpr float kShopMessageAlpha = 0.5f;
constexpr const char* kNotEnoughGems = "You Don't Have Enough Gems.";
constexpr const char* kNotEnoughGold = "You Don't Have Enough Gold Coins.";

using Purchase = bool (*)(int count, int price);

// The profile's purchase of a product for a currency; null for a product outside the shop.
Purchase PurchaseOf(ShopProduct product, PriceType currency) {
    // Anything but GoldCoins selects the gem purchase, so the caller has to rule out other
    // currencies first, as OnBuyShopProduct does.
    const bool gold = currency == PriceType::GoldCoins;
    switch (product) {
        case ShopProduct::SilenceBullet:
            return gold ? &PlayerPrefsContoller::BuySilentBulletGold : &PlayerPrefsContoller::BuySilentBulletGems;
        case ShopProduct::ReflectiveBullet:
            return gold ? &PlayerPrefsContoller::BuyReflectedBulletGold : &PlayerPrefsContoller::BuyReflectedBulletGems;
        case ShopProduct::CurvedBullet:
            return gold ? &PlayerPrefsContoller::BuyCurvedBulletGold : &PlayerPrefsContoller::BuyCurvedBulletGems;
        case ShopProduct::Slowmotion:
            return gold ? &PlayerPrefsContoller::BuySlowmotionBulletGold : &PlayerPrefsContoller::BuySlowmotionBulletGems;
        case ShopProduct::SuperShoot:
            return gold ? &PlayerPrefsContoller::BuySuperShootBulletGold : &PlayerPrefsContoller::BuySuperShootBulletGems;
    }
    // The switch has no default: a product value outside the enumeration, say 7, drops through to
    // this null.
    return nullptr;
}

// An enumeration's name, or its number when the scene holds a value outside it.
template <class Enum>
std::string NameOrNumber(Enum value) {
    // "?" is the answer of RewardKeys::Name for an unknown value; product 7 is therefore logged as
    // "7".
    const std::string name = RewardKeys::Name(value);
    return name == "?" ? std::to_string(static_cast<int>(value)) : name;
}

}  // namespace

void MenuShop::BindShopButtons() {
    for (const ShopButton& entry : menu_.shopButtons) {
        ui::Button* button = entry.button.Get();
        if (!button) continue;
        // The listener holds the menu pointer and copies of the entry's values, because the loop's
        // reference to the entry is gone by the time of a click.
        MainMenuManager* menu = &menu_;
        button->clicked.Add(menu, [menu, product = entry.product, type = entry.type, price = entry.price,
                                   count = entry.productCount] { menu->OnBuyShopProduct(product, type, price, count); });
    }
}

void MenuShop::OnShopButtonClicked() {
    menu_.HideMainMenu();
    menu_.DisplayShopMenu();
    // Set together with the panel, since the run's summary names the showing menu from this field.
    menu_.currentMenu = CurrentMenu::shop;
    menu_.PlayMenuClick();
}

void MenuShop::OnBuyShopProduct(ShopProduct product, PriceType priceType, int price, int count) {
    // Logged before the checks, so refused purchases leave a line too.
    Log::Info(NameOrNumber(product) + ", " + NameOrNumber(priceType) + ", " + std::to_string(price) + ", " +
              std::to_string(count));
    std::string_view currencyKey;
    // The currency decides which balance is read; a value that is neither gems nor gold ends here
    // with only the log line.
    if (priceType == PriceType::Gems) currencyKey = Keys::GemCoins;
    else if (priceType == PriceType::GoldCoins) currencyKey = Keys::GoldCoins;
    else return;

    // A balance equal to the price is enough: 100 coins buy a product for 100, while 99 open the
    // message.
    if (ZorvikPlayerPrefs::GetInt(currencyKey) < price) {
        if (ui::Text* text = menu_nodes::ChildText(menu_.uiComponents.msgShop, "Text"))
            text->text = priceType == PriceType::Gems ? kNotEnoughGems : kNotEnoughGold;
        menu_.modals_.Open(menu_.uiComponents.msgShop.Get(), kShopMessageAlpha);
        return;
    }
    const Purchase purchase = PurchaseOf(product, priceType);
    if (!purchase) return;
    // The count goes first here and the price second, the reverse of this handler's own
    // parameters. Both are ints, so the compiler would not notice a swap.
    purchase(count, price);
    // Comes after the purchase so that the labels can show the new balance.
    menu_.UpdateUiTexts();
}

void MenuShop::OnShopMsgCloseClicked() {
    menu_.modals_.Close(menu_.uiComponents.msgShop.Get());
    menu_.PlayMenuClick();
}

}  // namespace hm

// MenuShop: the main menu's bullet shop, the helper MainMenuManager hands its shop handlers
// to. Each of the scene's shop buttons is bound, in order, to its entry's product, currency,
// price and count as they stand when the menu starts; a purchase goes through the profile's
// ten purchases (five products, two currencies), and a balance below the price opens the
// not-enough message instead. It works on the menu's own fields (shopButtons, uiComponents).
#pragma once

#include "menu/shop_records.hpp"

namespace hm {

class MainMenuManager;

class MenuShop {
public:
    explicit MenuShop(MainMenuManager& menu) : menu_(menu) {}

    // Start step 6: one click listener per shop button, with the entry's values of now.
    void BindShopButtons();
    void OnShopButtonClicked();
    void OnBuyShopProduct(ShopProduct product, PriceType priceType, int price, int count);
    void OnShopMsgCloseClicked();

private:
    MainMenuManager& menu_;
};

}  // namespace hm

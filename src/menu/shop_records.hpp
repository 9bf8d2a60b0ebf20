// The shop's, the bonus's, the progress rewards' and the enemy cards' records of the main
// menu: set in the scene, used by the shop and rewards handlers.
#pragma once

#include <string>

#include "platform/core/fields.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"

namespace hm {

enum class ShopProduct : int { SilenceBullet = 0, ReflectiveBullet, CurvedBullet, Slowmotion, SuperShoot };
enum class PriceType : int { GoldCoins = 0, Gems };
enum class BonusRewardType : int { SilenceBullet = 0, ReflectiveBullet, CurvedBullet, Slowmotion, SuperShoot, Gold, Gem };

// One button of the shop: `productCount` units of `product` for `price` of `type`.
struct ShopButton {
    ShopProduct product = ShopProduct::SilenceBullet;
    PriceType type = PriceType::GoldCoins;
    int price = 0;
    int productCount = 0;
    Ref<ui::Button> button;

    void Fields(FieldVisitor& f) {
        f("product", product);
        f("type", type);
        f("price", price);
        f("productCount", productCount);
        f("button", button);
    }
};

// The bonus being offered.
struct BonusReward {
    BonusRewardType type = BonusRewardType::Gold;
    int count = 0;

    void Fields(FieldVisitor& f) {
        f("type", type);
        f("count", count);
    }
};

// A reward of the progress panel, collectable once when the stars reach `requiredStars`.
struct ProgressButtonReward {
    int id = 0;             // the reward's identity in the profile
    Ref<ui::Button> button;  // with a child "collected", the collected mark
    int requiredStars = 0;
    BonusRewardType type = BonusRewardType::Gold;
    int amount = 0;

    void Fields(FieldVisitor& f) {
        f("id", id);
        f("button", button);
        f("requiredStars", requiredStars);
        f("type", type);
        f("amount", amount);
    }
};

// The card of one enemy type; a backslash followed by n in the description breaks the line.
struct EnemyInfos {
    std::string name;
    std::string description;
    float speed = 0;
    float fieldOfView = 0;
    float LookingDuration = 0;

    void Fields(FieldVisitor& f) {
        f("name", name);
        f("description", description);
        f("speed", speed);
        f("fieldOfView", fieldOfView);
        f("LookingDuration", LookingDuration);
    }
};

}  // namespace hm

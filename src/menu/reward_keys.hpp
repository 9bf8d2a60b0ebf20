// Where the shop's products and the menu's rewards land in the profile, and the names the
// shop's log line gives them.
#pragma once

#include <string>
#include <string_view>

#include "menu/shop_records.hpp"

namespace hm {

class RewardKeys {
public:
    // The profile key of a reward type; empty for a value outside the type.
    static std::string_view KeyOf(BonusRewardType type);
    // Read, add (stopping at the ends of the int range), write; then the labels hear of it.
    // A type outside the table adds nothing. Whether it added.
    static bool Add(BonusRewardType type, int amount);
    // "collected_progress_reward_" followed by the reward's id: 1 once collected.
    static std::string CollectedFlagKey(int id);

    // The enumerations' names as the code spells them ("SilenceBullet", "GoldCoins"); "?" for
    // a value outside them.
    static const char* Name(ShopProduct product);
    static const char* Name(PriceType type);
    static const char* Name(BonusRewardType type);
};

}  // namespace hm

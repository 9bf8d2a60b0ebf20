/*
 * Ties the shop and reward enumerations to profile keys and log names, and credits rewards to the
 * stored balances. Add finds its key through KeyOf, computes the new balance with SaturatingAdd
 * inside a store transaction, and announces the change once that block has ended. Every switch
 * returns a marker for unknown values, an empty key or "?", which callers test.
 */
#include "menu/reward_keys.hpp"

#include <limits>

#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_balances.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {

namespace {

using Keys = PlayerPrefsKeys;

// Only two numbers of the same sign can overflow, so the sign of b alone tells which end was
// passed: 2147483600 + 100 gives 2147483647 instead of wrapping to a negative balance.
int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace

std::string_view RewardKeys::KeyOf(BonusRewardType type) {
    switch (type) {
        case BonusRewardType::SilenceBullet: return Keys::SilenceShoots;
        case BonusRewardType::ReflectiveBullet: return Keys::ReflectedShoots;
        case BonusRewardType::CurvedBullet: return Keys::CurvedShoots;
        case BonusRewardType::Slowmotion: return Keys::Slowmotion;
        case BonusRewardType::SuperShoot: return Keys::SuperShoot;
        case BonusRewardType::Gold: return Keys::GoldCoins;
        case BonusRewardType::Gem: return Keys::GemCoins;
    }
    return {};
}

bool RewardKeys::Add(BonusRewardType type, int amount) {
    const std::string_view key = KeyOf(type);
    if (key.empty()) return false;
    {
        // Holds the read and the write together, so that no other writer's change is lost between
        // them. OnCollectProgressReward calls this with its own transaction open, so the two nest.
        PreferenceStore::Transaction transaction(ZorvikPlayerPrefs::Store());
        ZorvikPlayerPrefs::SetInt(key, SaturatingAdd(ZorvikPlayerPrefs::GetInt(key), amount));
    }
    // Outside the block, after this function's own transaction has ended.
    ProfileBalances::Changed();
    return true;
}

// Id 3 gives "collected_progress_reward_3". Changing the prefix or an entry's id would make
// rewards already collected look uncollected.
std::string RewardKeys::CollectedFlagKey(int id) { return "collected_progress_reward_" + std::to_string(id); }

const char* RewardKeys::Name(ShopProduct product) {
    switch (product) {
        case ShopProduct::SilenceBullet: return "SilenceBullet";
        case ShopProduct::ReflectiveBullet: return "ReflectiveBullet";
        case ShopProduct::CurvedBullet: return "CurvedBullet";
        case ShopProduct::Slowmotion: return "Slowmotion";
        case ShopProduct::SuperShoot: return "SuperShoot";
    }
    // The shop's log helper compares against exactly this text to fall back to the number.
    return "?";
}

const char* RewardKeys::Name(PriceType type) {
    switch (type) {
        case PriceType::GoldCoins: return "GoldCoins";
        case PriceType::Gems: return "Gems";
    }
    return "?";
}

const char* RewardKeys::Name(BonusRewardType type) {
    switch (type) {
        case BonusRewardType::SilenceBullet: return "SilenceBullet";
        case BonusRewardType::ReflectiveBullet: return "ReflectiveBullet";
        case BonusRewardType::CurvedBullet: return "CurvedBullet";
        case BonusRewardType::Slowmotion: return "Slowmotion";
        case BonusRewardType::SuperShoot: return "SuperShoot";
        case BonusRewardType::Gold: return "Gold";
        case BonusRewardType::Gem: return "Gem";
    }
    return "?";
}

}  // namespace hm

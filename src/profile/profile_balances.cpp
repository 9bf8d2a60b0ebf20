#include "profile/profile_balances.hpp"

#include <string>

#include "kit/game_event.hpp"
#include "kit/string_variable.hpp"
#include "platform/assets/asset_database.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

using Keys = PlayerPrefsKeys;

constexpr ProfileBalances::Published kValues[] = {
    {Keys::GoldCoins, "settings/kit/gold_coins.json"},
    {Keys::GemCoins, "settings/kit/gem_coins.json"},
    {Keys::SilenceShoots, "settings/kit/silence_shoots.json"},
    {Keys::ReflectedShoots, "settings/kit/reflected_shoots.json"},
    {Keys::CurvedShoots, "settings/kit/curved_shoots.json"},
    {Keys::Slowmotion, "settings/kit/slowmotion.json"},
    {Keys::SuperShoot, "settings/kit/super_shoot.json"},
};

}  // namespace

std::span<const ProfileBalances::Published> ProfileBalances::Values() { return kValues; }

void ProfileBalances::Changed() {
    for (const Published& published : kValues) {
        if (auto* variable = AssetDatabase::Load<StringVariable>(published.variablePath))
            variable->Set(std::to_string(ZorvikPlayerPrefs::GetInt(published.key)));
    }
    if (auto* changed = AssetDatabase::Load<GameEvent>(kChangedEventPath)) changed->Raise();
}

}  // namespace hm

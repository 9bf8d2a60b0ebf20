#include "profile/profile_balances.hpp"

#include <filesystem>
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

// An asset folder without the kit's files (a test's, a trimmed copy) has no balance labels;
// a scene that names a missing file is refused by the scene loader, which says so.
template <class T>
T* LoadIfShipped(std::string_view path) {
    std::error_code ignored;
    if (!std::filesystem::exists(AssetDatabase::FullPath(path), ignored)) return nullptr;
    return AssetDatabase::Load<T>(path);
}

}  // namespace

std::span<const ProfileBalances::Published> ProfileBalances::Values() { return kValues; }

void ProfileBalances::Changed() {
    for (const Published& published : kValues) {
        if (auto* variable = LoadIfShipped<StringVariable>(published.variablePath))
            variable->Set(std::to_string(ZorvikPlayerPrefs::GetInt(published.key)));
    }
    if (auto* changed = LoadIfShipped<GameEvent>(kChangedEventPath)) changed->Raise();
}

}  // namespace hm

// The names under which the profile is stored. A stored name is part of every player's saved
// profile: changing one text here loses that value for everyone.
#pragma once

#include <string_view>

namespace hm {

struct PlayerPrefsKeys {
    static constexpr std::string_view GoldCoins = "GoldCoins";
    static constexpr std::string_view GemCoins = "GemCoins";
    // Present once the first-run defaults are written; only its presence is ever tested.
    static constexpr std::string_view NotFirstTimeRun = "NotFirstTimeRun";

    static constexpr std::string_view RioLock = "RioLock";
    static constexpr std::string_view RioPrice = "RioPrice";
    static constexpr std::string_view RioCurrency = "RioCurrency";
    static constexpr std::string_view RioOwned = "RioOwned";
    static constexpr std::string_view EvaLock = "EvaLock";
    static constexpr std::string_view EvaPrice = "EvaPrice";
    static constexpr std::string_view EvaCurrency = "EvaCurrency";
    static constexpr std::string_view EvaOwned = "EvaOwned";
    static constexpr std::string_view CadenLock = "CadenLock";
    static constexpr std::string_view CadenPrice = "CadenPrice";
    static constexpr std::string_view CadenCurrency = "CadenCurrency";
    static constexpr std::string_view CadenOwned = "CadenOwned";
    static constexpr std::string_view JamesLock = "JamesLock";
    static constexpr std::string_view JamesPrice = "JamesPrice";
    static constexpr std::string_view JamesCurrency = "JamesCurrency";
    static constexpr std::string_view JamesOwned = "JamesOwned";
    static constexpr std::string_view DraconiaLock = "DraconiaLock";
    static constexpr std::string_view DraconiaPrice = "DraconiaPrice";
    static constexpr std::string_view DraconiaCurrency = "DraconiaCurrency";
    static constexpr std::string_view DraconiaOwned = "DraconiaOwned";
    static constexpr std::string_view BowiLock = "BowiLock";
    static constexpr std::string_view BowiPrice = "BowiPrice";
    static constexpr std::string_view BowiCurrency = "BowiCurrency";
    static constexpr std::string_view BowiOwned = "BowiOwned";
    static constexpr std::string_view ThomasLock = "ThomasLock";
    static constexpr std::string_view ThomasPrice = "ThomasPrice";
    static constexpr std::string_view ThomasCurrency = "ThomasCurrency";
    static constexpr std::string_view ThomasOwned = "ThomasOwned";

    // The highest level number (scene build index) open to play, for both environments.
    static constexpr std::string_view ThePortMaxLevel = "ThePortMaxLevel";
    static constexpr std::string_view MusicVolume = "MusicVolume";
    static constexpr std::string_view SoundsVolume = "SoundVolume";
    static constexpr std::string_view Notification = "Notification";
    // 1 shadows on, 0 off: the graphics choice of the settings, kept for the next launch.
    static constexpr std::string_view Shadows = "Shadows";
    // 100, 75 or 50: the percent of the window's pixels, each way, the 3D view is drawn at
    // (the settings' render scale for slow devices).
    static constexpr std::string_view RenderScale = "RenderScale";

    // Not keys: the currency tag stored as the value of a character's currency key.
    static constexpr std::string_view GoldCurrency = "GoldCurrency";
    static constexpr std::string_view GemCurrency = "GemCurrency";

    static constexpr std::string_view SuperShoot = "SuperShoot";
    static constexpr std::string_view ReflectedShoots = "ReflectedShoots";
    static constexpr std::string_view SilenceShoots = "SilenceShoots";
    // One stock for both curve directions.
    static constexpr std::string_view CurvedShoots = "CurvedShoots";
    static constexpr std::string_view Slowmotion = "Slowmotion";
    // Level ends since the review request was last shown.
    static constexpr std::string_view PlayedGames = "PlayedGames";
    static constexpr std::string_view RewardMayGem = "RewardMayGems";
};

}  // namespace hm

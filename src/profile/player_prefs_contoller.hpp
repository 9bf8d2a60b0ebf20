// The profile facade: the first-run defaults of a fresh profile, and every operation the game
// uses on currencies, characters, level progress, stars, volumes, notifications and the
// buying of special bullets. It keeps nothing in memory: each operation reads and writes the
// protected store the moment it is called. Each write of a balance or a stock raises the
// "balance_changed" event for the labels (ProfileBalances).
//
// The odd spellings (`PlayerPrefsContoller`) are fixed names of the game's files and wired calls:
// never correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include <array>

#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/singleton.hpp"

namespace hm {

class PlayerPrefsContoller : public Component, public Singleton<PlayerPrefsContoller> {
    HM_COMPONENT(PlayerPrefsContoller)
public:
    void Awake() override;
    // A profile without the first-run key gets its defaults here.
    void Start() override;

    // --- first run --------------------------------------------------------------------
    // Writes the defaults of a fresh profile (the caller has written NotFirstTimeRun).
    static void FirstTimeConfigs();
    // When the profile lacks NotFirstTimeRun: writes it, then the defaults, as one commit.
    // Whether it wrote them.
    static bool WriteFirstRunDefaultsIfFresh();

    // --- characters (the first three on the registered Instance) ------------------------
    bool OwnedPlayer(std::string_view playerName) const;
    // The stored price as decimal text.
    std::string PriceOfPlayer(std::string_view playerName) const;
    // Whether the balance of the character's currency covers its price.
    bool CanBuy(std::string_view characterName) const;
    // Any currency tag but "GoldCurrency" exactly, an empty one included, means gems.
    static bool IsCharacterUseGoldCurrency(std::string_view characterName);
    // Pays for the character and marks it owned; false, changing nothing, when it is too dear.
    static bool ConfirmCharacterBuying(std::string_view characterName);

    static void SetSelectCharacter(std::string_view characterName, int characterId);
    static std::string GetSelectedCharacterName();
    static int GetSelectedCharacterId();
    // Bowi and Thomas cannot fire reflective shots.
    static bool IsCurrentPlayerCanUseReflective();

    // --- levels and stars ---------------------------------------------------------------
    // The highest level number open to play, for both environments.
    static int GetReachedLevel();
    // Winning the level at the frontier opens the next one; an older level changes nothing.
    static void MarkLevelAsCompleted(int CurrentLevel);
    static int GetLevelStars(int i);
    // Keeps the best: writes only when the stored stars are lower.
    static void SetLevelStars(int LevelId, int starsCount);
    // Stars of levels 1 up to the reached level; level 1 always counts.
    static int GetCurrentStars();
    // A won level in one commit, so a game killed while saving keeps all of the win or none
    // of it: the level completed, its stars, the gold paid and the level end counted. A level
    // below 1 (one started from its file, with no build index) keeps no stars and opens nothing.
    static void SaveLevelWin(int level, int stars, int gold);
    // One more level end, won or lost (the main menu asks for a review after three).
    static void CountPlayedGame();

    // --- currencies, volumes, notifications ---------------------------------------------
    static void IncreaseGoldCoinsBy(int goldCount);
    static void IncreaseGemsBy(int amount);
    static void SetMusicVolume(float value);
    static void SetSoundsVolume(float value);
    static float getMusicVolumeValue();
    static float getSoundsVolumeValue();
    static void SetNotifications(bool value);
    // Off when never set.
    static bool GetNotifications();
    // The graphics choice: stored as 1 or 0, read as on when absent (or tampered with).
    static void SetShadows(bool on);
    static bool GetShadows();
    // Gives the renderer the stored choice: off, or on with hard shadows (the settings'
    // choice); a profile that never chose keeps the project's default.
    static void ApplyStoredShadows();
    // The render scale for slow devices: the share of the window's pixels, each way, the 3D
    // view is drawn at, in percent. Only the settings' choices are kept (a value of another
    // size is refused, nothing stored); a profile without one, or with a value that is not
    // one of them (tampered with, or written by another build), reads as 100.
    static constexpr std::array<int, 3> kRenderScalePercents{100, 75, 50};
    static bool SetRenderScalePercent(int percent);
    static int GetRenderScalePercent();
    // Gives the renderer the stored render scale; a profile that never chose keeps full scale.
    static void ApplyStoredRenderScale();

    // --- special bullets ----------------------------------------------------------------
    // Spend price of the currency and add count to the stock. No balance check: the shop
    // compares first. False when a step fails; steps already written stay written.
    static bool BuySilentBulletGold(int count, int price);
    static bool BuySilentBulletGems(int count, int price);
    static bool BuyReflectedBulletGold(int count, int price);
    static bool BuyReflectedBulletGems(int count, int price);
    static bool BuyCurvedBulletGold(int count, int price);
    static bool BuyCurvedBulletGems(int count, int price);
    static bool BuySlowmotionBulletGold(int count, int price);
    static bool BuySlowmotionBulletGems(int count, int price);
    static bool BuySuperShootBulletGold(int count, int price);
    static bool BuySuperShootBulletGems(int count, int price);

    // --- derived keys -------------------------------------------------------------------
    static constexpr std::string_view kSelectedCharacterName = "SelectedCharacterName";
    static constexpr std::string_view kSelectedCharacterId = "SelectedCharacterId";
    // "Level_" + level number: the best stars earned in that level.
    static std::string LevelStarsKey(int level);
};

}  // namespace hm

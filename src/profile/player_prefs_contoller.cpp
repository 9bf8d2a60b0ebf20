#include "profile/player_prefs_contoller.hpp"

#include <algorithm>
#include <climits>

#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/loggable_text.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_balances.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {

HM_REGISTER_COMPONENT(PlayerPrefsContoller)

namespace {

using Keys = PlayerPrefsKeys;
using Prefs = ZorvikPlayerPrefs;

// No profile has more levels than this; a forged reached level must not stall the star count.
constexpr int kMaxLevelNumber = 10000;

// One row per character: four keys and the values FirstTimeConfigs stores under them. The
// string_views own no text; they point at the constants in PlayerPrefsKeys, which live as long as
// the program.
struct CharacterDefaults {
    std::string_view lockKey, priceKey, currencyKey, ownedKey;
    int lock;
    int price;
    std::string_view currency;
    int owned;
};

// A new player owns only Rio; Bowi and Thomas are priced in gems.
constexpr CharacterDefaults kCharacterDefaults[] = {
    {Keys::RioLock, Keys::RioPrice, Keys::RioCurrency, Keys::RioOwned, 0, 0, Keys::GoldCurrency, 1},
    {Keys::EvaLock, Keys::EvaPrice, Keys::EvaCurrency, Keys::EvaOwned, 1, 200, Keys::GoldCurrency, 0},
    {Keys::CadenLock, Keys::CadenPrice, Keys::CadenCurrency, Keys::CadenOwned, 1, 600, Keys::GoldCurrency, 0},
    {Keys::JamesLock, Keys::JamesPrice, Keys::JamesCurrency, Keys::JamesOwned, 1, 1500, Keys::GoldCurrency, 0},
    {Keys::DraconiaLock, Keys::DraconiaPrice, Keys::DraconiaCurrency, Keys::DraconiaOwned, 1, 5000,
     Keys::GoldCurrency, 0},
    {Keys::BowiLock, Keys::BowiPrice, Keys::BowiCurrency, Keys::BowiOwned, 1, 120, Keys::GemCurrency, 0},
    {Keys::ThomasLock, Keys::ThomasPrice, Keys::ThomasCurrency, Keys::ThomasOwned, 1, 300, Keys::GemCurrency, 0},
};

// A stock listed here starts at 2 in FirstTimeConfigs. The labels use a separate list, kValues in
// profile_balances.cpp, so a new stock needs an entry in both.
constexpr std::string_view kStocks[] = {Keys::SilenceShoots, Keys::ReflectedShoots, Keys::CurvedShoots,
                                        Keys::Slowmotion, Keys::SuperShoot};

// Joins the parts without a separator: "Rio" and "Price" give "RioPrice". The name must match the
// prefix used in PlayerPrefsKeys letter for letter, or the lookup goes to a different key.
std::string CharacterKey(std::string_view characterName, std::string_view field) {
    std::string key(characterName);
    return key.append(field);
}

int CharacterPrice(std::string_view characterName) { return Prefs::GetInt(CharacterKey(characterName, "Price")); }

std::string_view CurrencyKeyOf(std::string_view characterName) {
    return PlayerPrefsContoller::IsCharacterUseGoldCurrency(characterName) ? Keys::GoldCoins : Keys::GemCoins;
}

// An exact match is enough: 200 gold covers a price of 200.
bool CanAfford(std::string_view characterName) {
    return Prefs::GetInt(CurrencyKeyOf(characterName)) >= CharacterPrice(characterName);
}

// Balances only meet the ends of the int range when forged; they stop there.
int SaturatingAdd(int a, int b) {
    // Overflow needs two operands of the same sign, so the sign of b tells which end was passed:
    // INT_MAX plus 5 gives INT_MAX, INT_MIN plus -3 gives INT_MIN.
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// Read and written under one lock: another game on the same profile cannot slip a change in
// between and have it overwritten.
void AddTo(std::string_view key, int amount) {
    PreferenceStore::Transaction transaction(Prefs::Store());
    Prefs::SetInt(key, SaturatingAdd(Prefs::GetInt(key), amount));
}

bool RefuseOutOfRange(std::string_view key) {
    Log::Warning("profile: the new value of " + LoggableText(key) + " is beyond a whole number; the purchase stops");
    return false;
}

// Both new values are worked out before either is written, so a refused purchase writes
// nothing; both are saved in one commit, so a game killed between them never takes the money
// without giving the bullets.
bool WriteBulletPurchase(std::string_view currencyKey, std::string_view stockKey, int count, int price) {
    PreferenceStore::Transaction transaction(Prefs::Store());
    int balance = 0;
    if (__builtin_sub_overflow(Prefs::GetInt(currencyKey), price, &balance)) return RefuseOutOfRange(currencyKey);
    int stock = 0;
    if (__builtin_add_overflow(Prefs::GetInt(stockKey), count, &stock)) return RefuseOutOfRange(stockKey);
    Prefs::SetInt(currencyKey, balance);
    Prefs::SetInt(stockKey, stock);
    return true;
}

// The check and the payment read the same balance: the one in the file under the lock.
bool WriteCharacterPurchase(std::string_view characterName) {
    PreferenceStore::Transaction transaction(Prefs::Store());
    // The menu scene holds the facade; without one the same rule still decides.
    const PlayerPrefsContoller* facade = PlayerPrefsContoller::Instance.Get();
    const bool affordable = facade ? facade->CanBuy(characterName) : CanAfford(characterName);
    if (!affordable) return false;
    const std::string_view currencyKey = CurrencyKeyOf(characterName);
    int balance = 0;
    if (__builtin_sub_overflow(Prefs::GetInt(currencyKey), CharacterPrice(characterName), &balance)) {
        return RefuseOutOfRange(currencyKey);
    }
    // Paid and owned in one commit: a killed game never takes the money without the character.
    Prefs::SetInt(currencyKey, balance);
    Prefs::SetInt(CharacterKey(characterName, "Owned"), 1);
    return true;
}

// The body of the ten bullet purchases; the labels hear of it once the commit is made.
bool BuyBullets(std::string_view currencyKey, std::string_view stockKey, int count, int price) {
    const bool bought = WriteBulletPurchase(currencyKey, stockKey, count, price);
    ProfileBalances::Changed();
    return bought;
}

}  // namespace

void PlayerPrefsContoller::Awake() { RegisterInstance(this); }

void PlayerPrefsContoller::Start() { WriteFirstRunDefaultsIfFresh(); }

bool PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh() {
    // One commit: a game killed half-way must not leave the first-run key without the defaults;
    // and under the lock, so that a second game starting at once does not write them again.
    PreferenceStore::Transaction transaction(Prefs::Store());
    if (Prefs::HasKey(Keys::NotFirstTimeRun)) return false;
    Prefs::SetInt(Keys::NotFirstTimeRun, 1);
    FirstTimeConfigs();
    return true;
}

// Overwrites balances, ownership and the reached level without looking at what is stored, so it
// belongs behind the NotFirstTimeRun test. Transactions nest here: the caller may hold one
// already, and SetSelectCharacter opens another inside this one.
void PlayerPrefsContoller::FirstTimeConfigs() {
    PreferenceStore::Transaction transaction(Prefs::Store());
    Prefs::SetInt(Keys::GoldCoins, 20);
    Prefs::SetInt(Keys::GemCoins, 3);
    for (const CharacterDefaults& character : kCharacterDefaults) {
        Prefs::SetInt(character.lockKey, character.lock);
        Prefs::SetInt(character.priceKey, character.price);
        Prefs::SetString(character.currencyKey, character.currency);
        Prefs::SetInt(character.ownedKey, character.owned);
    }
    Prefs::SetString(kSelectedCharacterName, "Rio");
    Prefs::SetInt(kSelectedCharacterId, 0);
    // Level 1 is the starting frontier; completing it is what opens level 2.
    Prefs::SetInt(Keys::ThePortMaxLevel, 1);
    Prefs::SetInt(LevelStarsKey(1), 0);
    SetSoundsVolume(0.5f);
    SetMusicVolume(0.5f);
    for (std::string_view stock : kStocks) Prefs::SetInt(stock, 2);
    SetSelectCharacter("Rio", 0);
    Prefs::SetInt(Keys::RewardMayGem, 10);
    Prefs::SetInt(Keys::PlayedGames, 0);
    ProfileBalances::Changed();
}

// A stored 1 is the only value that counts as owned.
bool PlayerPrefsContoller::OwnedPlayer(std::string_view playerName) const {
    return Prefs::GetInt(CharacterKey(playerName, "Owned")) == 1;
}

std::string PlayerPrefsContoller::PriceOfPlayer(std::string_view playerName) const {
    return std::to_string(CharacterPrice(playerName));
}

bool PlayerPrefsContoller::CanBuy(std::string_view characterName) const { return CanAfford(characterName); }

bool PlayerPrefsContoller::IsCharacterUseGoldCurrency(std::string_view characterName) {
    return Prefs::GetString(CharacterKey(characterName, "Currency")) == Keys::GoldCurrency;
}

bool PlayerPrefsContoller::ConfirmCharacterBuying(std::string_view characterName) {
    if (!WriteCharacterPurchase(characterName)) return false;
    ProfileBalances::Changed();
    return true;
}

void PlayerPrefsContoller::SetSelectCharacter(std::string_view characterName, int characterId) {
    // Name and id describe one choice but are read separately; without a shared commit, an
    // interrupted save could pair a new name with an old id.
    PreferenceStore::Transaction transaction(Prefs::Store());
    Prefs::SetString(kSelectedCharacterName, characterName);
    Prefs::SetInt(kSelectedCharacterId, characterId);
}

std::string PlayerPrefsContoller::GetSelectedCharacterName() { return Prefs::GetString(kSelectedCharacterName); }

int PlayerPrefsContoller::GetSelectedCharacterId() { return Prefs::GetInt(kSelectedCharacterId); }

bool PlayerPrefsContoller::IsCurrentPlayerCanUseReflective() {
    const std::string selected = GetSelectedCharacterName();
    Log::Info(LoggableText(selected));
    // The comparison is exact and case-sensitive, and it lists the exceptions: any other name, an
    // empty one included, gives true.
    return selected != "Bowi" && selected != "Thomas";
}

int PlayerPrefsContoller::GetReachedLevel() { return Prefs::GetInt(Keys::ThePortMaxLevel); }

void PlayerPrefsContoller::MarkLevelAsCompleted(int CurrentLevel) {
    PreferenceStore::Transaction transaction(Prefs::Store());
    const int reached = GetReachedLevel();
    if (CurrentLevel == reached && reached < INT_MAX) Prefs::SetInt(Keys::ThePortMaxLevel, reached + 1);
}

std::string PlayerPrefsContoller::LevelStarsKey(int level) { return "Level_" + std::to_string(level); }

int PlayerPrefsContoller::GetLevelStars(int i) { return Prefs::GetInt(LevelStarsKey(i)); }

void PlayerPrefsContoller::SetLevelStars(int LevelId, int starsCount) {
    PreferenceStore::Transaction transaction(Prefs::Store());
    if (GetLevelStars(LevelId) < starsCount) Prefs::SetInt(LevelStarsKey(LevelId), starsCount);
}

int PlayerPrefsContoller::GetCurrentStars() {
    // Every checked read hashes its value, so the reached level is read once, not once a level.
    const int lastLevel = std::clamp(GetReachedLevel(), 1, kMaxLevelNumber);
    // The clamp above turns a reached level of 0 into 1 and 50000 into 10000. With 3 reached and
    // stars of 3, 2 and 0, the total is 5.
    int total = 0;
    for (int level = 1; level <= lastLevel; ++level) total = SaturatingAdd(total, GetLevelStars(level));
    return total;
}

void PlayerPrefsContoller::SaveLevelWin(int level, int stars, int gold) {
    PreferenceStore::Transaction transaction(Prefs::Store());
    // A level started from its file has no build index: it is paid and counted, but no level
    // key belongs to it and it opens no level of the list.
    if (level >= 1) {
        MarkLevelAsCompleted(level);
        SetLevelStars(level, stars);
    }
    IncreaseGoldCoinsBy(gold);
    CountPlayedGame();
}

void PlayerPrefsContoller::CountPlayedGame() {
    Prefs::SetInt(Keys::PlayedGames, Prefs::GetInt(Keys::PlayedGames) + 1);
}

void PlayerPrefsContoller::IncreaseGoldCoinsBy(int goldCount) {
    AddTo(Keys::GoldCoins, goldCount);
    ProfileBalances::Changed();
}

void PlayerPrefsContoller::IncreaseGemsBy(int amount) {
    AddTo(Keys::GemCoins, amount);
    ProfileBalances::Changed();
}

// Volumes are passed on as given, without a range check here; the first-run value is 0.5.
void PlayerPrefsContoller::SetMusicVolume(float value) { Prefs::SetFloat(Keys::MusicVolume, value); }

void PlayerPrefsContoller::SetSoundsVolume(float value) { Prefs::SetFloat(Keys::SoundsVolume, value); }

float PlayerPrefsContoller::getMusicVolumeValue() { return Prefs::GetFloat(Keys::MusicVolume); }

float PlayerPrefsContoller::getSoundsVolumeValue() { return Prefs::GetFloat(Keys::SoundsVolume); }

void PlayerPrefsContoller::SetNotifications(bool value) { Prefs::SetInt(Keys::Notification, value ? 1 : 0); }

bool PlayerPrefsContoller::GetNotifications() { return Prefs::GetInt(Keys::Notification) == 1; }

void PlayerPrefsContoller::SetShadows(bool on) { Prefs::SetInt(Keys::Shadows, on ? 1 : 0); }

bool PlayerPrefsContoller::GetShadows() { return Prefs::GetInt(Keys::Shadows, 1) != 0; }

void PlayerPrefsContoller::ApplyStoredShadows() {
    // GetShadows answers true for an absent key, so without this test a profile that made no
    // choice would be switched to HardOnly.
    if (!Prefs::HasKey(Keys::Shadows)) return;
    RenderSettings::SetShadows(GetShadows() ? ShadowQuality::HardOnly : ShadowQuality::Disable);
}

namespace {
bool IsRenderScaleChoice(int percent) {
    const auto& choices = PlayerPrefsContoller::kRenderScalePercents;
    return std::find(choices.begin(), choices.end(), percent) != choices.end();
}
}  // namespace

bool PlayerPrefsContoller::SetRenderScalePercent(int percent) {
    if (!IsRenderScaleChoice(percent)) {
        Log::Warning("profile: a render scale of " + std::to_string(percent) + "% is not one of the settings' choices; kept " +
                     std::to_string(GetRenderScalePercent()) + "%");
        return false;
    }
    Prefs::SetInt(Keys::RenderScale, percent);
    return true;
}

int PlayerPrefsContoller::GetRenderScalePercent() {
    const int stored = Prefs::GetInt(Keys::RenderScale, kRenderScalePercents[0]);
    if (IsRenderScaleChoice(stored)) return stored;
    Log::Warning("profile: the stored " + std::string(Keys::RenderScale) + " " + std::to_string(stored) +
                 " is not one of the settings' choices; the game draws at 100%");
    return kRenderScalePercents[0];
}

void PlayerPrefsContoller::ApplyStoredRenderScale() {
    if (!Prefs::HasKey(Keys::RenderScale)) return;
    RenderSettings::SetRenderScale(static_cast<float>(GetRenderScalePercent()) / 100.0f);
}

// The ten purchases differ only in the two keys they pass. The gold and gem versions of a kind
// must name the same stock key, since they fill one stock. The price covers the whole pack: it is
// subtracted once, not multiplied by count.
bool PlayerPrefsContoller::BuySilentBulletGold(int count, int price) {
    return BuyBullets(Keys::GoldCoins, Keys::SilenceShoots, count, price);
}
bool PlayerPrefsContoller::BuySilentBulletGems(int count, int price) {
    return BuyBullets(Keys::GemCoins, Keys::SilenceShoots, count, price);
}
bool PlayerPrefsContoller::BuyReflectedBulletGold(int count, int price) {
    return BuyBullets(Keys::GoldCoins, Keys::ReflectedShoots, count, price);
}
bool PlayerPrefsContoller::BuyReflectedBulletGems(int count, int price) {
    return BuyBullets(Keys::GemCoins, Keys::ReflectedShoots, count, price);
}
bool PlayerPrefsContoller::BuyCurvedBulletGold(int count, int price) {
    return BuyBullets(Keys::GoldCoins, Keys::CurvedShoots, count, price);
}
bool PlayerPrefsContoller::BuyCurvedBulletGems(int count, int price) {
    return BuyBullets(Keys::GemCoins, Keys::CurvedShoots, count, price);
}
bool PlayerPrefsContoller::BuySlowmotionBulletGold(int count, int price) {
    return BuyBullets(Keys::GoldCoins, Keys::Slowmotion, count, price);
}
bool PlayerPrefsContoller::BuySlowmotionBulletGems(int count, int price) {
    return BuyBullets(Keys::GemCoins, Keys::Slowmotion, count, price);
}
bool PlayerPrefsContoller::BuySuperShootBulletGold(int count, int price) {
    return BuyBullets(Keys::GoldCoins, Keys::SuperShoot, count, price);
}
bool PlayerPrefsContoller::BuySuperShootBulletGems(int count, int price) {
    return BuyBullets(Keys::GemCoins, Keys::SuperShoot, count, price);
}

}  // namespace hm

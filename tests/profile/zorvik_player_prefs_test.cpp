/*
 * Exercises profile values that carry their own proof: a write stores the value, a digest and the
 * index of the salt used, and a read returns the default when the three do not fit together. The
 * tests write through Prefs, inspect or edit the entries underneath with Raw() or SQL, and then
 * read through Prefs again. Reopen stands for a restart, and scripted random values make the salt
 * predictable. Keys, store and random source are static state, so the fixture installs the first
 * two before each test and detaches the store and hands back the random source afterwards.
 */
#include "profile/zorvik_player_prefs.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <memory>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/store/preference_store.hpp"
#include "support/profile_store.hpp"
#include "profile/player_prefs_keys.hpp"

namespace hm {
namespace {

using Prefs = ZorvikPlayerPrefs;

// Hands out the given unit values in turn, so a test decides which salt each write draws.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<double> values) : values_(std::move(values)) {}
    double NextUnit() override {
        // An exhausted script keeps answering 0.0, which draws salt 0, so a test may write more
        // often than it has scripted.
        if (values_.empty()) return 0.0;
        const double value = values_.front();
        values_.pop_front();
        return value;
    }

private:
    std::deque<double> values_;
};

// A salt index i is drawn by the unit value (i + 0.5) / 5.
double UnitForSalt(int index) { return (index + 0.5) / ProfileKeys::kSaltCount; }

class ZorvikPlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::SetKeys(BuiltInProfileKeys());
        Reopen();
    }
    void TearDown() override {
        // The static pointer must be cleared before store_ is destroyed with the fixture.
        Prefs::SetStore(nullptr);
        // Returns the source saved by ScriptSalts, so scripted draws do not leak into later tests.
        // A test that scripted nothing passes null here.
        Random::SetSource(std::move(previousRandom_));
    }

    // Closes and reopens the profile file, as a new run of the game would.
    void Reopen() {
        // The order matters: Prefs lets go of the raw pointer first, then the old store closes,
        // and only then is the file opened again. Assigning the new store directly would open the
        // file a second time while the first store still held it.
        Prefs::SetStore(nullptr);
        store_.reset();
        store_ = PreferenceStore::Open(path_);
        Prefs::SetStore(store_.get());
    }

    void ScriptSalts(std::deque<double> units) {
        std::unique_ptr<RandomSource> previous = Random::SetSource(std::make_unique<ScriptedRandom>(std::move(units)));
        // Only the first replaced source is kept. A second call in the same test would otherwise
        // save a scripted source as the one to restore.
        if (!previousRandom_) previousRandom_ = std::move(previous);
    }

    // Gives access beneath the digest check, for looking at or altering single entries. The
    // reference is good only until the next Reopen.
    PreferenceStore& Raw() { return *store_; }

    // Declared before path_, which is built from it, and before store_, so that on destruction the
    // store closes before the directory object goes.
    testing::TemporaryDirectory directory_;
    std::string path_ = directory_.File("profile.sqlite");
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<RandomSource> previousRandom_;
};

TEST_F(ZorvikPlayerPrefsTest, ValuesReadBackAfterARestart) {
    Prefs::SetInt(PlayerPrefsKeys::GoldCoins, 20);
    Prefs::SetInt("Negative", -7);
    Prefs::SetInt("Smallest", INT_MIN);
    Prefs::SetFloat(PlayerPrefsKeys::MusicVolume, 0.75f);
    Prefs::SetFloat("NegativeFloat", -2.5f);
    Prefs::SetString("SelectedCharacterName", "Draconia");
    Prefs::SetString("Unicode", "\xC3\xA9quipe \xE2\x98\x85");
    Prefs::SetString("Empty", "");
    Reopen();
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::GoldCoins), 20);
    // The default of 1 differs from the stored value, so a failed check could not pass as a
    // correct read.
    EXPECT_EQ(Prefs::GetInt("Negative", 1), -7);
    EXPECT_EQ(Prefs::GetInt("Smallest", 1), INT_MIN);
    // 0.75 and -2.5 are exact in binary, so plain equality needs no tolerance.
    EXPECT_EQ(Prefs::GetFloat(PlayerPrefsKeys::MusicVolume), 0.75f);
    EXPECT_EQ(Prefs::GetFloat("NegativeFloat"), -2.5f);
    EXPECT_EQ(Prefs::GetString("SelectedCharacterName"), "Draconia");
    EXPECT_EQ(Prefs::GetString("Unicode"), "\xC3\xA9quipe \xE2\x98\x85");
    EXPECT_EQ(Prefs::GetString("Empty", "default"), "");
}

TEST_F(ZorvikPlayerPrefsTest, AKeyNeverWrittenReadsAsItsDefault) {
    EXPECT_FALSE(Prefs::HasKey("Level_7"));
    // Without a second argument the number getters fall back to zero; a default that is passed in
    // takes its place.
    EXPECT_EQ(Prefs::GetInt("Level_7"), 0);
    EXPECT_EQ(Prefs::GetInt("Level_7", 3), 3);
    EXPECT_EQ(Prefs::GetFloat("Level_7"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("Level_7", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("Level_7"), "");
    EXPECT_EQ(Prefs::GetString("Level_7", "Rio"), "Rio");
}

TEST_F(ZorvikPlayerPrefsTest, StoresTheValueItsDigestAndItsSaltIndex) {
    // Salt 3 comes from the unit value 3.5 / 5 = 0.7. Aiming at the middle of the salt's fifth
    // keeps rounding from tipping the draw into a neighbour.
    ScriptSalts({UnitForSalt(3)});
    Prefs::SetInt(PlayerPrefsKeys::GoldCoins, 20);
    // The value itself is stored as a plain number. The companions do not hide it, they only
    // reveal a change.
    EXPECT_EQ(Raw().GetInt("GoldCoins"), 20);
    EXPECT_EQ(Raw().GetInt("GoldCoins_used_key"), 3);
    // MD5 of "int_Hw7kR2mQx9Ld_j5HdF8tG_20", computed outside the game.
    EXPECT_EQ(Raw().GetString("GoldCoins_encryption_check"), "72ef31186ceeead84df9090f101b2a69");
    // The signed text joins type name, private key, chosen salt and value with underscores.
    // Changing the order or a separator would make existing digests fail.
    EXPECT_EQ(Prefs::CheckText("int", 3, "20"), "int_Hw7kR2mQx9Ld_j5HdF8tG_20");
}

TEST_F(ZorvikPlayerPrefsTest, EveryWriteDrawsAFreshSalt) {
    // Unit values 0.1 and 0.9 draw salts 0 and 4. The same amount is written twice, so only the
    // salt can make the digests differ, and each read must use the index stored with its value.
    ScriptSalts({UnitForSalt(0), UnitForSalt(4)});
    Prefs::SetInt(PlayerPrefsKeys::GemCoins, 3);
    const std::string firstDigest = Raw().GetString("GemCoins_encryption_check");
    EXPECT_EQ(Raw().GetInt("GemCoins_used_key"), 0);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::GemCoins), 3);
    Prefs::SetInt(PlayerPrefsKeys::GemCoins, 3);
    EXPECT_EQ(Raw().GetInt("GemCoins_used_key"), 4);
    EXPECT_NE(Raw().GetString("GemCoins_encryption_check"), firstDigest);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::GemCoins), 3);
}

// One edit of the raw entries. The edit is a plain function pointer, so the lambdas in the table
// cannot capture anything.
struct Tampering {
    const char* name;
    void (*edit)(PreferenceStore& raw);
};

// Edits a player could make to the stored "GoldCoins" = 20 (written with salt index 1).
const Tampering kTamperings[] = {
    {"RaisedValue", [](PreferenceStore& raw) { raw.SetInt("GoldCoins", 999); }},
    {"ValueAsText", [](PreferenceStore& raw) { raw.SetString("GoldCoins", "20"); }},
    {"DigestChanged", [](PreferenceStore& raw) { raw.SetString("GoldCoins_encryption_check", std::string(32, 'a')); }},
    {"DigestInCapitals",
     [](PreferenceStore& raw) {
         // The hex digits must match in case too: the same digest in capitals is refused. The cast
         // to unsigned char is there because toupper is undefined for negative char values.
         std::string digest = raw.GetString("GoldCoins_encryption_check");
         for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         raw.SetString("GoldCoins_encryption_check", digest);
     }},
    {"DigestRemoved", [](PreferenceStore& raw) { raw.DeleteKey("GoldCoins_encryption_check"); }},
    {"OtherSaltIndex", [](PreferenceStore& raw) { raw.SetInt("GoldCoins_used_key", 2); }},
    {"SaltIndexRemoved", [](PreferenceStore& raw) { raw.DeleteKey("GoldCoins_used_key"); }},
    {"SaltIndexPastTheTable", [](PreferenceStore& raw) { raw.SetInt("GoldCoins_used_key", 5); }},
    {"SaltIndexNegative", [](PreferenceStore& raw) { raw.SetInt("GoldCoins_used_key", -1); }},
    {"SaltIndexHuge", [](PreferenceStore& raw) { raw.SetInt("GoldCoins_used_key", INT_MAX); }},
};

class TamperedValueTest : public ZorvikPlayerPrefsTest, public ::testing::WithParamInterface<Tampering> {};

TEST_P(TamperedValueTest, ReadsAsTheDefaultUntilWrittenAgain) {
    // Salt 1 is fixed because one edit sets the index to 2. With a random draw the index could
    // already be 2 and that edit would change nothing.
    ScriptSalts({UnitForSalt(1)});
    Prefs::SetInt(PlayerPrefsKeys::GoldCoins, 20);
    GetParam().edit(Raw());
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::GoldCoins), 0);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::GoldCoins, 7), 7);
    // HasKey tells whether an entry exists, not whether its value passes the check.
    EXPECT_TRUE(Prefs::HasKey(PlayerPrefsKeys::GoldCoins));
    // A new write replaces value, digest and index together, so the key becomes readable again
    // whichever of them was edited.
    Prefs::SetInt(PlayerPrefsKeys::GoldCoins, 5);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::GoldCoins), 5);
}

INSTANTIATE_TEST_SUITE_P(Edits, TamperedValueTest, ::testing::ValuesIn(kTamperings),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ZorvikPlayerPrefsTest, AValueEditedInTheFileBetweenRunsReadsAsItsDefault) {
    Prefs::SetInt(PlayerPrefsKeys::GoldCoins, 20);
    Prefs::SetInt(PlayerPrefsKeys::GemCoins, 3);
    // The store is closed before the SQL edit, so the change is made between two runs and the
    // reopened store has to read it from the file.
    Prefs::SetStore(nullptr);
    store_.reset();
    ASSERT_EQ(testing::ExecuteSql(path_, "UPDATE prefs SET value = 999999 WHERE key = 'GoldCoins'"), SQLITE_OK);
    Reopen();
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::GoldCoins), 0);
    // The damage stays with the edited key: its neighbour has its own digest and still reads as 3.
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::GemCoins), 3);
}

TEST_F(ZorvikPlayerPrefsTest, AValueWrittenWithoutCompanionsReadsAsItsDefault) {
    // Written past Prefs, the value has neither digest nor salt index. It exists, but a read
    // cannot confirm it.
    Raw().SetInt(PlayerPrefsKeys::SuperShoot, 50);
    EXPECT_TRUE(Prefs::HasKey(PlayerPrefsKeys::SuperShoot));
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::SuperShoot), 0);
}

// A value signed by Prefs, then replaced underneath it while the old digest stays.
struct FloatCase {
    float written;
    float editedTo;
    float expected;  // what GetFloat returns after the edit
};

// Only the first three decimals are covered by the check.
const FloatCase kFloatCases[] = {
    {0.5f, 0.5f, 0.5f},
    {0.5f, 0.5004f, 0.5004f},
    {0.5f, 0.501f, 0.0f},
    {0.5f, 0.4999f, 0.0f},
    {1.0f, 1.0009f, 1.0009f},
};

class FloatPrecisionTest : public ZorvikPlayerPrefsTest, public ::testing::WithParamInterface<FloatCase> {};

// The check covers the floor of a thousand times the value. 0.5 is signed as 500; 0.5004 also
// gives 500 and passes, while 0.501 gives 501 and 0.4999 gives 499, so both read as the default 0.
// An edit that passes is returned as edited, not rounded back.
TEST_P(FloatPrecisionTest, EditBeyondTheThirdDecimalFailsTheCheck) {
    Prefs::SetFloat(PlayerPrefsKeys::MusicVolume, GetParam().written);
    Raw().SetFloat(PlayerPrefsKeys::MusicVolume, GetParam().editedTo);
    EXPECT_EQ(Prefs::GetFloat(PlayerPrefsKeys::MusicVolume), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edits, FloatPrecisionTest, ::testing::ValuesIn(kFloatCases));

TEST_F(ZorvikPlayerPrefsTest, HalfIsCheckedAsFiveHundred) {
    ScriptSalts({UnitForSalt(0)});
    Prefs::SetFloat(PlayerPrefsKeys::SoundsVolume, 0.5f);
    // The constant is called SoundsVolume but the stored key is SoundVolume, so raw access has to
    // use the stored spelling.
    EXPECT_EQ(Raw().GetFloat("SoundVolume"), 0.5f);
    // MD5 of "float_Hw7kR2mQx9Ld_Tq4ZbN8s_500", computed outside the game.
    EXPECT_EQ(Raw().GetString("SoundVolume_encryption_check"), "c62c77863c7d949948be6160da7d800e");
}

struct FloatTextCase {
    float value;
    const char* text;
};

// Floor and truncation part ways below zero: -0.0001 becomes -0.1 and then -1, not 0. Negative
// zero must print without a sign. 0.29f lies slightly under 0.29, and its product reaches 290 only
// when rounded to float; multiplied in double it would floor to 289. Large values print as plain
// digits, without an exponent.
const FloatTextCase kFloatTexts[] = {
    {0.5f, "500"},   {0.25f, "250"},    {1.0f, "1000"},     {0.0f, "0"},          {-0.0f, "0"},
    {0.29f, "290"},  {0.5004f, "500"},  {0.501f, "501"},    {-0.0001f, "-1"},     {-1.5f, "-1500"},
    {123.456f, "123456"}, {1e6f, "1000000000"},
};

class FloatValueTextTest : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(FloatValueTextTest, IsTheFloorOfAThousandTimesTheValue) {
    EXPECT_EQ(ZorvikPlayerPrefs::FloatValueText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, FloatValueTextTest, ::testing::ValuesIn(kFloatTexts));

struct Mismatch {
    const char* name;
    void (*write)(std::string_view key);
    // Reads the key as another type with a default the stored value would not produce, such as -1
    // or "d", so true means that the check failed. The float 0.0 read as an int is the sharpest
    // case: both value texts are "0" and only the type name differs.
    bool (*readsAsDefault)(std::string_view key);
};

// The type name is part of the digest: a value read as another type reads as the default,
// even where the texts agree ("20" as an int and as a string).
const Mismatch kMismatches[] = {
    {"IntReadAsString", [](std::string_view k) { Prefs::SetInt(k, 20); },
     [](std::string_view k) { return Prefs::GetString(k, "d") == "d"; }},
    {"IntReadAsFloat", [](std::string_view k) { Prefs::SetInt(k, 20); },
     [](std::string_view k) { return Prefs::GetFloat(k, -1.0f) == -1.0f; }},
    {"StringReadAsInt", [](std::string_view k) { Prefs::SetString(k, "20"); },
     [](std::string_view k) { return Prefs::GetInt(k, -1) == -1; }},
    {"FloatReadAsInt", [](std::string_view k) { Prefs::SetFloat(k, 0.0f); },
     [](std::string_view k) { return Prefs::GetInt(k, -1) == -1; }},
    {"FloatReadAsString", [](std::string_view k) { Prefs::SetFloat(k, 0.5f); },
     [](std::string_view k) { return Prefs::GetString(k, "d") == "d"; }},
};

class TypeMismatchTest : public ZorvikPlayerPrefsTest, public ::testing::WithParamInterface<Mismatch> {};

TEST_P(TypeMismatchTest, FailsTheCheck) {
    GetParam().write("Stock");
    EXPECT_TRUE(GetParam().readsAsDefault("Stock"));
}

INSTANTIATE_TEST_SUITE_P(Types, TypeMismatchTest, ::testing::ValuesIn(kMismatches),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ZorvikPlayerPrefsTest, DeleteKeyRemovesTheValueAndBothCompanions) {
    Prefs::SetInt(PlayerPrefsKeys::Slowmotion, 2);
    // This key starts with the deleted one's name, so it would be lost if deletion went by prefix.
    Prefs::SetInt("Slowmotion2", 4);
    Prefs::DeleteKey(PlayerPrefsKeys::Slowmotion);
    // Reading after a reopen shows that the deletions reached the file and not just the open
    // store.
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("Slowmotion"));
    EXPECT_FALSE(Raw().HasKey("Slowmotion_encryption_check"));
    EXPECT_FALSE(Raw().HasKey("Slowmotion_used_key"));
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKeys::Slowmotion), 0);
    EXPECT_EQ(Prefs::GetInt("Slowmotion2"), 4);
}

TEST_F(ZorvikPlayerPrefsTest, AValueAndItsCompanionsReachTheFileInOneCommit) {
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &blocker), SQLITE_OK);
    // A second connection takes SQLite's write lock, so the store's next write cannot be committed
    // while it is held.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // Captures whatever the refused write logs, keeping it out of the test output.
        LogCapture quiet;
        Prefs::SetInt(PlayerPrefsKeys::GoldCoins, 20);
    }
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    // Zero rows means that no part of the value got through. A value without its digest would read
    // as the default after a restart.
    EXPECT_EQ(testing::QueryText(path_, "SELECT count(*) FROM prefs"), "0");
    Prefs::SetInt(PlayerPrefsKeys::GemCoins, 3);
    // Two values with three entries each make 6: the gold write that was held back reaches the
    // file along with the gems.
    EXPECT_EQ(testing::QueryText(path_, "SELECT count(*) FROM prefs"), "6");
}

TEST_F(ZorvikPlayerPrefsTest, WithoutAnInstalledStoreTheProfileLivesInMemory) {
    Prefs::SetStore(nullptr);
    Prefs::SetInt("InMemoryOnly", 11);
    EXPECT_EQ(Prefs::GetInt("InMemoryOnly"), 11);
    // Deleted while no store is installed, so the key does not linger in memory. The HasKey below
    // then answers for the file store alone, which never received the write.
    Prefs::DeleteKey("InMemoryOnly");
    Prefs::SetStore(store_.get());
    EXPECT_FALSE(Prefs::HasKey("InMemoryOnly"));
}

}  // namespace
}  // namespace hm

/*
 * Checks where the keys that sign profile values come from and what happens when their file is
 * bad. LoadProfileKeys either returns the table in the file or falls back to the built-in one with
 * a single log line, so the tests look at both the returned keys and the captured log. The last
 * test installs two different tables in turn in ZorvikPlayerPrefs, to show that the table decides
 * whether a stored value can be read.
 */
#include "profile/profile_keys.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "support/profile_store.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

// The order of the salts counts as well, because a stored value remembers its salt by index.
bool SameKeys(const ProfileKeys& a, const ProfileKeys& b) { return a.privateKey == b.privateKey && a.keys == b.keys; }

// Any build must read the profiles of any other: the settings file and the built-in copy agree.
TEST(ProfileKeysTest, ShippedSettingsFileHoldsTheBuiltInKeys) {
    // The silent log is the real proof that the file was read: a fallback would return the same
    // keys but leave a line.
    LogCapture log;
    EXPECT_TRUE(SameKeys(LoadProfileKeys(DefaultProfileKeysPath()), BuiltInProfileKeys()));
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

struct BadFile {
    const char* name;
    const char* content;  // null: no file at all
    const char* field;    // what the log line must name
};

// Files that once reached the parser whole: nesting that would overflow its consumers' stacks,
// and a file far larger than any key table.
const std::string kNested = std::string(5000, '[') + std::string(5000, ']');
// 70000 spaces and two braces make 70002 bytes, over the limit of 65536. The text is valid JSON,
// so the expected message shows that size alone rejects it.
const std::string kHuge = std::string(70000, ' ') + "{}";

// The first two rows point into the strings above, which must therefore be defined before this
// table and outlive it. The numeric private key comes with an empty salt list, yet the line must
// name 'privateKey', the earlier problem. Salt positions in messages count from zero.
const BadFile kBadFiles[] = {
    {"NestedPastTheLimit", kNested.c_str(), "not valid JSON"},
    {"LargerThanAnyKeyTable", kHuge.c_str(), "larger than 65536 bytes"},
    {"Missing", nullptr, "cannot be read"},
    {"NotJson", "{\"privateKey\": \"Hw7kR2mQx9Ld\", ", "not valid JSON"},
    {"NotAnObject", "[1, 2]", "privateKey"},
    {"NoPrivateKey", R"({"keys": ["Tq4ZbN8s", "m3VxK7pR", "Yc9LwE2u", "j5HdF8tG", "Ra6NsQ1v"]})", "'privateKey'"},
    {"ShortPrivateKey", R"({"privateKey": "Hw7kR2", "keys": ["Tq4ZbN8s", "m3VxK7pR", "Yc9LwE2u", "j5HdF8tG", "Ra6NsQ1v"]})",
     "'privateKey'"},
    {"PrivateKeyNotText", R"({"privateKey": 123456789012, "keys": []})", "'privateKey'"},
    {"FourSalts", R"({"privateKey": "Hw7kR2mQx9Ld", "keys": ["Tq4ZbN8s", "m3VxK7pR", "Yc9LwE2u", "j5HdF8tG"]})", "'keys'"},
    {"SaltWithPunctuation",
     R"({"privateKey": "Hw7kR2mQx9Ld", "keys": ["Tq4ZbN8s", "m3VxK7pR", "Yc9-wE2u", "j5HdF8tG", "Ra6NsQ1v"]})",
     "'keys[2]'"},
};

class BadProfileKeysFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadProfileKeysFileTest, FallsBackToTheBuiltInKeysWithOneLine) {
    testing::TemporaryDirectory directory;
    const std::string path = directory.File("profile_keys.json");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the load. A null content leaves the file absent.
    if (GetParam().content != nullptr) std::ofstream(path) << GetParam().content;
    LogCapture log;
    EXPECT_TRUE(SameKeys(LoadProfileKeys(path), BuiltInProfileKeys()));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains(path)) << log.Joined();
    EXPECT_TRUE(log.Contains(GetParam().field)) << log.Joined();
    // The secret texts never reach the log, not even the fragments of a broken file.
    for (const char* secret : {"Hw7kR2", "Tq4ZbN8s", "Yc9-wE2u"}) EXPECT_FALSE(log.Contains(secret)) << log.Joined();
}

INSTANTIATE_TEST_SUITE_P(Files, BadProfileKeysFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ProfileKeysTest, OtherKeysDoNotReadAProfileWrittenWithTheBuiltInOnes) {
    testing::TemporaryDirectory directory;
    const std::string path = directory.File("profile_keys.json");
    std::ofstream(path) << R"({"privateKey": "AAAAbbbbCCCC", "keys": ["11111111", "22222222", "33333333", "44444444", "55555555"]})";
    const ProfileKeys other = LoadProfileKeys(path);
    EXPECT_EQ(other.privateKey, "AAAAbbbbCCCC");
    EXPECT_EQ(other.keys[4], "55555555");

    auto store = PreferenceStore::InMemory();
    ZorvikPlayerPrefs::SetStore(store.get());
    ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
    ZorvikPlayerPrefs::SetInt("GoldCoins", 20);
    ZorvikPlayerPrefs::SetKeys(other);
    // The digest made with the built-in keys does not fit the other table, so the read gives the
    // default 0. The failed read changes nothing in the store, which is why 20 comes back below.
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt("GoldCoins"), 0);
    ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt("GoldCoins"), 20);
    // Detached before the local store goes out of scope, since only a raw pointer was handed over.
    ZorvikPlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace hm

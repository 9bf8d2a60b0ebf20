/*
 * Exercises the profile store against real SQLite files in a temporary directory. A typical test
 * writes through one store, lets it close, and reads back through a second store or through plain
 * SQL, so that the file is checked and not the memory of the first. Others damage, edit, lock or
 * write-protect the file and then check three things: what the store still reads, what becomes of
 * the old file, and how many log lines appear. A log capture therefore has to exist before the
 * call whose messages it counts.
 */
#include "platform/store/preference_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/log.hpp"
#include "support/profile_store.hpp"
#include "support/unprivileged.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;
using testing::ExecuteSql;
using testing::QueryText;
using testing::TemporaryDirectory;

// Searching backwards from position 0 can match only at the start of the name. The directory order
// is unspecified, so callers rely on the count or on a single result.
std::vector<fs::path> FilesStartingWith(const fs::path& directory, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

// Binary mode, because damaged and untouched profiles are compared byte for byte.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Must stay declared before path_, whose initialiser uses it.
    TemporaryDirectory directory_;
    std::string path_ = directory_.File("profile.sqlite");
};

TEST_F(PreferenceStoreTest, EntriesSurviveReopening) {
    {
        auto store = PreferenceStore::Open(path_);
        store->SetInt("GoldCoins", -42);
        store->SetFloat("MusicVolume", 0.3f);
        store->SetString("SelectedCharacterName", "Draconia \xC3\xA9");
        store->SetString("Empty", "");
        store->SetInt("Deleted", 1);
        store->DeleteKey("Deleted");
    }
    // The first store ended with its scope, so these values can come only from the file.
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("GoldCoins"), -42);
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.3f);
    EXPECT_EQ(store->GetString("SelectedCharacterName"), "Draconia \xC3\xA9");
    EXPECT_TRUE(store->HasKey("Empty"));
    // The fallback proves that an empty string is a stored value and not taken for an absent key.
    EXPECT_EQ(store->GetString("Empty", "fallback"), "");
    EXPECT_FALSE(store->HasKey("Deleted"));
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, AbsentKeyOrOtherKindReadsAsFallback) {
    auto store = PreferenceStore::Open(path_);
    EXPECT_FALSE(store->HasKey("Level_7"));
    EXPECT_EQ(store->GetInt("Level_7", 9), 9);
    EXPECT_EQ(store->GetFloat("Level_7", 0.25f), 0.25f);
    EXPECT_EQ(store->GetString("Level_7", "none"), "none");

    // The kind belongs to the entry and nothing is converted: the float 2.0 does not read as the
    // int 2, nor the string "3" as the float 3. Setting another kind replaces the entry instead of
    // adding one beside it.
    store->SetFloat("Level_7", 2.0f);
    EXPECT_EQ(store->GetInt("Level_7", 9), 9);
    EXPECT_EQ(store->GetString("Level_7", "none"), "none");
    store->SetString("Level_7", "3");
    EXPECT_EQ(store->GetFloat("Level_7", 0.25f), 0.25f);
    EXPECT_EQ(store->GetString("Level_7"), "3");
}

TEST_F(PreferenceStoreTest, KeysAreDataNotSql) {
    // Pasted into the SQL text, the quote in this key would end the literal and the rest would
    // drop the table. It has to come back as an ordinary key, and the second entry shows that the
    // table survived.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        auto store = PreferenceStore::Open(path_);
        store->SetInt(hostile, 5);
        store->SetInt("Other", 6);
    }
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt(hostile), 5);
    EXPECT_EQ(store->GetInt("Other"), 6);
}

TEST_F(PreferenceStoreTest, TransactionReachesTheFileInOneCommit) {
    auto store = PreferenceStore::Open(path_);
    {
        PreferenceStore::Transaction outer(*store);
        store->SetInt("A", 1);
        {
            // The end of an inner transaction commits nothing. Its entry is still missing from the
            // file when the count is taken below, and only the end of the outer one writes all
            // three.
            PreferenceStore::Transaction inner(*store);
            store->SetInt("B", 2);
        }
        store->SetInt("C", 3);
        // Another reader of the file sees none of them while the transaction is open.
        EXPECT_EQ(QueryText(path_, "SELECT count(*) FROM prefs"), "0");
        // The store itself sees its pending changes, though other readers do not.
        EXPECT_EQ(store->GetInt("B"), 2);
    }
    EXPECT_EQ(QueryText(path_, "SELECT count(*) FROM prefs"), "3");
}

TEST_F(PreferenceStoreTest, MissingDirectoriesAreCreated) {
    const std::string nested = directory_.File("share/harrowmark/profile.sqlite");
    {
        auto store = PreferenceStore::Open(nested);
        store->SetInt("GoldCoins", 20);
        EXPECT_EQ(store->Path(), nested);
    }
    EXPECT_EQ(PreferenceStore::Open(nested)->GetInt("GoldCoins"), 20);
}

TEST_F(PreferenceStoreTest, UnusablePathKeepsTheProfileInMemory) {
    // A plain file as the parent can never become a folder, so the open fails even for root.
    WriteAll(directory_.File("not-a-directory"), "plain file");
    LogCapture log;
    auto store = PreferenceStore::Open(directory_.File("not-a-directory/profile.sqlite"));
    store->SetInt("GoldCoins", 20);
    EXPECT_EQ(store->GetInt("GoldCoins"), 20);
    // An empty path is how the store tells that it has no file behind it.
    EXPECT_TRUE(store->Path().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("not-a-directory")) << log.Joined();
}

TEST_F(PreferenceStoreTest, InMemoryStoreWritesNoFile) {
    // SQLite's own name for a database without a file.
    auto store = PreferenceStore::Open(":memory:");
    store->SetInt("GoldCoins", 3);
    EXPECT_EQ(store->GetInt("GoldCoins"), 3);
    EXPECT_TRUE(fs::is_empty(directory_.Path()));
}

// Writes a profile of many entries, so that damage can land in its middle pages.
void WriteLargeProfile(const std::string& path) {
    auto store = PreferenceStore::Open(path);
    // Declared after the store, so it ends first and commits the 2000 entries together while the
    // store is still open.
    PreferenceStore::Transaction transaction(*store);
    // At least 200000 bytes of values, far more than the 24576 bytes that the overwritten range
    // below reaches.
    for (int i = 0; i < 2000; ++i) store->SetString("Key" + std::to_string(i), std::string(100, 'x'));
}

// One way to spoil a profile. The name becomes part of the test name, so it may hold only letters,
// digits and underscores; the plain function pointer accepts lambdas without captures.
struct Damage {
    const char* name;
    void (*inflict)(const std::string& path);
};

const Damage kDamages[] = {
    {"Garbage", [](const std::string& path) { WriteAll(path, std::string(5000, '\x5A')); }},
    {"TextFile", [](const std::string& path) { WriteAll(path, "GoldCoins=999999\n"); }},
    {"OverwrittenPages",
     [](const std::string& path) {
         WriteLargeProfile(path);
         // Opened for reading and writing so that the rest of the file stays as it was. Bytes 8192
         // to 24575 are overwritten, while the header at the start stays whole, so the damage
         // cannot be seen from the first bytes.
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(8192);
         file << std::string(16384, '\x01');
     }},
    {"ForeignDatabase",
     [](const std::string& path) { ExecuteSql(path, "CREATE TABLE prefs (name TEXT, amount INTEGER)"); }},
    // Every write would fail against these, so the profile would never be saved.
    {"TableWithoutPrimaryKey",
     [](const std::string& path) {
         ExecuteSql(path, "CREATE TABLE prefs (key TEXT, kind TEXT, value ANY);"
                          "INSERT INTO prefs VALUES ('Key5', 'int', 5)");
     }},
    {"KeyAndKindAsPrimaryKey",
     [](const std::string& path) {
         // The key is unique only together with its kind here, so one key could hold an int row
         // and a string row at once.
         ExecuteSql(path, "CREATE TABLE prefs (key TEXT, kind TEXT, value ANY, PRIMARY KEY (key, kind));"
                          "INSERT INTO prefs VALUES ('Key5', 'int', 5)");
     }},
    {"View",
     [](const std::string& path) {
         // It answers the same columns as the table would, but SQLite does not allow inserts into
         // a plain view.
         ExecuteSql(path, "CREATE VIEW prefs AS SELECT 'Key5' AS key, 'int' AS kind, 5 AS value");
     }},
};

class DamagedProfileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedProfileTest, IsMovedAsideAndAFreshProfileBegins) {
    GetParam().inflict(path_);
    // Taken after the damage and before the open, which moves the file away.
    const std::string damagedBytes = ReadAll(path_);
    LogCapture log;
    {
        auto store = PreferenceStore::Open(path_);
        // Key5 exists in the large profile and in the three hand-made versions of prefs, so its
        // absence shows that nothing was carried over.
        EXPECT_FALSE(store->HasKey("Key5"));
        store->SetInt("GoldCoins", 20);
    }
    const std::vector<fs::path> aside = FilesStartingWith(directory_.Path(), "profile.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The old file is kept exactly as found, so its contents are not lost.
    EXPECT_EQ(ReadAll(aside[0]), damagedBytes);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    // One report must stay one line, even where it includes text from an error message.
    EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos) << log.Lines()[0];
    EXPECT_TRUE(log.Contains(path_)) << log.Joined();
    EXPECT_TRUE(log.Contains(aside[0].filename().string())) << log.Joined();
    // The new profile has to be sound on disk as well: a further open reads it back.
    EXPECT_EQ(PreferenceStore::Open(path_)->GetInt("GoldCoins"), 20);
}

// Names the cases by their kind of damage instead of by number, as in a test ending in /Garbage.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedProfileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PreferenceStoreTest, DamagedTwiceKeepsBothOldFiles) {
    // The two runs follow each other at once, so the names given to the old files must differ even
    // when hardly any time has passed.
    for (int run = 0; run < 2; ++run) {
        WriteAll(path_, "damaged " + std::to_string(run));
        LogCapture quiet;
        PreferenceStore::Open(path_);
    }
    EXPECT_EQ(FilesStartingWith(directory_.Path(), "profile.sqlite.corrupt-").size(), 2u);
}

TEST_F(PreferenceStoreTest, HandEditedEntriesThatCannotBeHeldReadAsAbsent) {
    PreferenceStore::Open(path_)->SetInt("GoldCoins", 20);
    // Each row has a kind that its value cannot satisfy: text for an int, 99999999999 above the
    // 32-bit limit of 2147483647, a blob for a float, and 1e300 beyond the largest float of about
    // 3.4e38.
    ASSERT_EQ(ExecuteSql(path_,
                         "INSERT INTO prefs VALUES ('GemCoins', 'int', 'lots');"
                         "INSERT INTO prefs VALUES ('RioPrice', 'int', 99999999999);"
                         "INSERT INTO prefs VALUES ('MusicVolume', 'float', x'00');"
                         "INSERT INTO prefs VALUES ('SoundVolume', 'float', 1e300);"),
              SQLITE_OK);
    LogCapture log;
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("GoldCoins"), 20);
    for (const char* key : {"GemCoins", "RioPrice", "MusicVolume", "SoundVolume"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    // The four are summed up in one line, and a few bad entries do not condemn the file: the good
    // one is read and nothing is set aside.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("4 entries")) << log.Joined();
    EXPECT_TRUE(FilesStartingWith(directory_.Path(), "profile.sqlite.corrupt-").empty());
}

// Another process holding the file's write lock makes every save fail for a while, as a full
// or read-only disk would: the run goes on from memory, and nothing is lost once the file is free.
TEST_F(PreferenceStoreTest, FailedSavesAreLoggedOnceKeptInMemoryAndCaughtUp) {
    auto store = PreferenceStore::Open(path_);
    store->SetInt("GoldCoins", 20);

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &blocker), SQLITE_OK);
    // An immediate transaction takes the write lock at once, without changing anything, so the
    // rollback below leaves the file as it was.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store->SetInt("GoldCoins", 25);
    store->SetInt("GemCoins", 4);
    // Setting, deleting and setting the same key while saves fail checks that the last change
    // wins: catching up must leave 30, not 25 and not a missing key.
    store->DeleteKey("GoldCoins");
    store->SetInt("GoldCoins", 30);
    EXPECT_EQ(store->GetInt("GoldCoins"), 30);
    EXPECT_EQ(store->GetInt("GemCoins"), 4);
    EXPECT_TRUE(store->HasUnsavedChanges());
    // Four changes could not be saved, but only the first failure is reported.
    EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    // The next change after the lock is gone carries the waiting ones with it, so the file ends up
    // with 30, 4 and 2.
    store->SetInt("SuperShoot", 2);
    EXPECT_FALSE(store->HasUnsavedChanges());
    store.reset();
    auto reopened = PreferenceStore::Open(path_);
    EXPECT_EQ(reopened->GetInt("GoldCoins"), 30);
    EXPECT_EQ(reopened->GetInt("GemCoins"), 4);
    EXPECT_EQ(reopened->GetInt("SuperShoot"), 2);
}

// The earlier table gave its value column numeric affinity: these strings came back as numbers.
TEST_F(PreferenceStoreTest, StringsThatLookLikeNumbersKeepTheirText) {
    // Read as numbers, many of these would lose their form: "007" becomes 7 and "1.50" becomes
    // 1.5. The 19-digit one is one above the largest 64-bit integer, and the last is longer than a
    // double can hold exactly.
    const std::vector<std::string> texts = {"007", "1.50", "12", "1e3", " 5", "-0", "0x10", "9223372036854775808",
                                            "12345678901234567890123456789012"};
    {
        auto store = PreferenceStore::Open(path_);
        for (std::size_t i = 0; i < texts.size(); ++i) store->SetString("Text" + std::to_string(i), texts[i]);
        store->SetFloat("Whole", 1.0f);
    }
    auto store = PreferenceStore::Open(path_);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store->GetString("Text" + std::to_string(i), "absent"), texts[i]);
        // The stored type is checked as well, because "12" would look right even after a trip
        // through an integer.
        EXPECT_EQ(QueryText(path_, "SELECT typeof(value) FROM prefs WHERE key = 'Text" + std::to_string(i) + "'"),
                  "text");
    }
    EXPECT_EQ(store->GetFloat("Whole"), 1.0f);
    // A whole float must not shrink to the integer 1 in the file.
    EXPECT_EQ(QueryText(path_, "SELECT typeof(value) FROM prefs WHERE key = 'Whole'"), "real");
}

// Every row of a file as "key|kind|value" lines, in key order.
std::vector<std::string> RawRows(const std::string& path) {
    std::vector<std::string> rows;
    const int count = std::stoi(QueryText(path, "SELECT count(*) FROM prefs"));
    for (int row = 0; row < count; ++row) {
        // Fetches one row per query, with the offset choosing the row. Ordering by key makes two
        // calls comparable.
        rows.push_back(QueryText(path, "SELECT key || '|' || kind || '|' || value FROM prefs ORDER BY key LIMIT 1 "
                                       "OFFSET " + std::to_string(row)));
    }
    return rows;
}

// Whether the store reads a "key|kind|value" row of the file as that value.
bool ReadsAsRow(PreferenceStore& store, const std::string& row) {
    // For "GoldCoins|int|20" the kind starts at 10 and the value at 14. The value takes everything
    // after the second bar, so it may contain bars itself; a key may not.
    const std::size_t kindAt = row.find('|') + 1;
    const std::size_t valueAt = row.find('|', kindAt) + 1;
    const std::string key = row.substr(0, kindAt - 1);
    const std::string kind = row.substr(kindAt, valueAt - kindAt - 1);
    const std::string value = row.substr(valueAt);
    // The unusual fallbacks keep an absent entry from passing as a stored zero.
    if (kind == "int") return store.GetInt(key, -999) == std::stoi(value);
    if (kind == "float") return store.GetFloat(key, -999.0f) == std::stof(value);
    return store.GetString(key, "absent") == value;
}

// A profile the game wrote before its table was STRICT: a won sandbox run's first-run profile.
TEST_F(PreferenceStoreTest, AProfileWrittenBeforeTheStrictTableReadsTheSameAndIsBroughtUpToDate) {
    // Works on a copy, since opening it rewrites the table and the fixture must stay in its old
    // form.
    fs::copy_file(std::string(HARROWMARK_TEST_DIR) + "/platform/store/fixtures/profile_written_before_strict.sqlite",
                  path_);
    // Makes sure the fixture still has the old table, or the test would prove nothing about the
    // change.
    ASSERT_EQ(QueryText(path_, "SELECT strict FROM pragma_table_list WHERE name = 'prefs'"), "0");
    // The old table stored this string as the number 12; its text comes back.
    ASSERT_EQ(ExecuteSql(path_, "INSERT INTO prefs VALUES ('Nickname', 'string', '12')"), SQLITE_OK);
    ASSERT_EQ(QueryText(path_, "SELECT typeof(value) FROM prefs WHERE key = 'Nickname'"), "integer");
    const std::vector<std::string> before = RawRows(path_);
    // Guards against comparing two nearly empty lists below.
    ASSERT_GT(before.size(), 100u);

    LogCapture log;
    auto store = PreferenceStore::Open(path_);
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
    // Asked while the store is still open: the new table is committed by the open itself, not at
    // closing.
    EXPECT_EQ(QueryText(path_, "SELECT strict FROM pragma_table_list WHERE name = 'prefs'"), "1");
    // Joining with || turns values into text, so the integer 12 and the string "12" give the same
    // row here. The change of type is checked separately below.
    EXPECT_EQ(RawRows(path_), before);
    for (const std::string& row : before) EXPECT_TRUE(ReadsAsRow(*store, row)) << row;
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(store->GetString("Nickname"), "12");
    EXPECT_EQ(QueryText(path_, "SELECT typeof(value) FROM prefs WHERE key = 'Nickname'"), "text");
    // In the old table this would have become 7, so it shows that new writes use the new column
    // rules.
    store->SetString("Nickname", "007");
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(path_)->GetString("Nickname"), "007");
}

// A value the game cannot hold is named in the log by a short, escaped form of its key.
TEST_F(PreferenceStoreTest, KeysFromTheFileAreShortenedAndEscapedInTheLog) {
    PreferenceStore::Open(path_)->SetInt("GoldCoins", 20);
    // 52428800 letters plus 20 more bytes: a line break and text that looks like a log entry of
    // its own. Unescaped, it would appear as a second line in the log.
    const std::string hostileKey = std::string(50 * 1024 * 1024, 'k') + "\n[error] forged line";
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &connection), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(connection, "INSERT INTO prefs VALUES (?1, 'int', 'lots')", -1, &insert, nullptr);
    // Bound and not written into the statement, and with SQLITE_STATIC not copied: the string must
    // stay alive until the statement is finalised.
    sqlite3_bind_text(insert, 1, hostileKey.data(), static_cast<int>(hostileKey.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(connection);

    LogCapture log;
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("GoldCoins"), 20);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(log.Lines()[0].size(), 400u);
    EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos);
    // The log gives the full length, 52428820 bytes, in place of the text it cuts.
    EXPECT_TRUE(log.Contains(std::to_string(hostileKey.size()) + " bytes")) << log.Lines()[0];
}

// A good profile that this user may not write is never set aside: it is played from memory
// (read, where it can be read) and the log says once that progress will not be saved.
struct Refusal {
    const char* name;
    fs::perms fileMode;
    fs::perms folderMode;
    bool readable;
};

const Refusal kRefusals[] = {
    {"ReadOnlyFile", fs::perms(0444), fs::perms(0755), true},
    {"ReadOnlyFolder", fs::perms(0644), fs::perms(0555), true},
    {"WriteOnlyFile", fs::perms(0222), fs::perms(0755), false},
    {"FileWithoutPermissions", fs::perms(0000), fs::perms(0755), false},
};

class UnwritableProfileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Refusal> {};

// The unprivileged body reports back through a single string, so a check yields text instead of a
// test failure: empty when it holds, otherwise what went wrong, ready to be joined.
std::string Check(bool holds, const std::string& what) { return holds ? std::string() : what + "; "; }

TEST_P(UnwritableProfileTest, IsPlayedFromMemoryAndNeverSetAside) {
    const Refusal refusal = GetParam();
    PreferenceStore::Open(path_)->SetInt("GoldCoins", 20);
    const std::string bytes = ReadAll(path_);
    // The other user has to own both the folder and the file, so that the owner bits of the modes
    // are the ones that apply.
    testing::GiveToUnprivilegedUser(directory_.Path().string());
    testing::GiveToUnprivilegedUser(path_);
    fs::permissions(path_, refusal.fileMode);
    fs::permissions(directory_.Path(), refusal.folderMode);

    const testing::UnprivilegedRun run = testing::RunUnprivileged([&] {
        LogCapture log;
        auto store = PreferenceStore::Open(path_);
        std::string failures;
        failures += Check(store->GetInt("GoldCoins") == (refusal.readable ? 20 : 0), "GoldCoins read wrongly");
        store->SetInt("GoldCoins", 35);
        failures += Check(store->GetInt("GoldCoins") == 35, "a change is not kept in memory");
        // One line in total, for the open and for the change made after it: the warning is not
        // repeated when a value is set.
        failures += Check(log.Lines().size() == 1 && log.Contains("will not be saved") && log.Contains(path_),
                          "expected one line saying progress will not be saved, got: " + log.Joined());
        return failures;
    });
    // The modes are restored before anything can skip or fail, so that the file can be read below
    // and the directory cleaned up.
    fs::permissions(directory_.Path(), fs::perms(0755));
    fs::permissions(path_, fs::perms(0644));
    if (!run.ran) GTEST_SKIP() << "cannot run as an unprivileged user, and root ignores file modes";
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(FilesStartingWith(directory_.Path(), "profile.sqlite.corrupt-").empty());
    // Not a byte may change, neither from the attempt to open it nor from the change kept in
    // memory.
    EXPECT_EQ(ReadAll(path_), bytes);
    EXPECT_EQ(PreferenceStore::Open(path_)->GetInt("GoldCoins"), 20);
}

// Runs the test once for each row of modes, named after it.
INSTANTIATE_TEST_SUITE_P(Modes, UnwritableProfileTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace hm

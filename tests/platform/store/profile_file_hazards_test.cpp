// Profile files that open but are not what they seem: ones SQLite can only read, ones carrying
// triggers or views of someone else's, a full disk, and what a clean exit leaves on disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/preference_database.hpp"
#include "platform/store/preference_store.hpp"
#include "support/profile_store.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;
using testing::ExecuteSql;
using testing::QueryText;
using testing::TemporaryDirectory;

class ProfileFileHazardsTest : public ::testing::Test {
protected:
    void WriteProfile(int gold) {
        auto store = PreferenceStore::Open(path_);
        store->SetInt("GoldCoins", gold);
    }

    TemporaryDirectory directory_;
    std::string path_ = directory_.File("profile.sqlite");
};

// SQLite opens these as if it could write them, and only the first save fails.
struct ReadOnlyFile {
    const char* name;
    void (*make)(const std::string& path);
};

const ReadOnlyFile kReadOnlyFiles[] = {
    {"NewerFileFormat",
     [](const std::string& path) {
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(18);
         file.put('\x03');
     }},
    {"SharedMemoryIndexIsAFolder", [](const std::string& path) { fs::create_directory(path + "-shm"); }},
    {"LogIsAFifo", [](const std::string& path) { mkfifo((path + "-wal").c_str(), 0644); }},
};

class ReadOnlyProfileTest : public ProfileFileHazardsTest, public ::testing::WithParamInterface<ReadOnlyFile> {};

TEST_P(ReadOnlyProfileTest, IsSaidOnceToBeReadOnlyAndIsReadAsItIs) {
    WriteProfile(20);
    GetParam().make(path_);
    LogCapture log;
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("GoldCoins"), 20);
    store->SetInt("GoldCoins", 35);
    store->SetInt("GemCoins", 4);
    EXPECT_EQ(store->GetInt("GoldCoins"), 35);
    store.reset();
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("will not be saved")) << log.Joined();
    EXPECT_FALSE(log.Contains("saved with the next change")) << log.Joined();
    EXPECT_TRUE(log.Contains(path_)) << log.Joined();
    EXPECT_TRUE(fs::exists(path_));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyProfileTest, ::testing::ValuesIn(kReadOnlyFiles),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The profile keeps its values and loses whatever else was put in the file: nothing but the
// game's own statements runs when it saves.
TEST_F(ProfileFileHazardsTest, TriggersViewsIndexesAndOtherTablesAreDropped) {
    WriteProfile(20);
    ASSERT_EQ(ExecuteSql(path_,
                         "CREATE TABLE audit (n INTEGER);"
                         "CREATE TRIGGER \"every \"\"save\"\"\" AFTER UPDATE ON prefs BEGIN"
                         "  INSERT INTO audit VALUES (1); END;"
                         "CREATE VIEW gold AS SELECT value FROM prefs WHERE key = 'GoldCoins';"
                         "CREATE INDEX by_kind ON prefs (kind);"),
              SQLITE_OK);
    LogCapture log;
    {
        auto store = PreferenceStore::Open(path_);
        EXPECT_EQ(store->GetInt("GoldCoins"), 20);
        store->SetInt("GoldCoins", 25);
    }
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("removed 4 schema objects")) << log.Joined();
    EXPECT_EQ(QueryText(path_, "SELECT group_concat(name) FROM sqlite_schema"), "prefs");
    EXPECT_EQ(PreferenceStore::Open(path_)->GetInt("GoldCoins"), 25);
}

// The player backs up by copying the file while the game is closed: after a clean exit the
// file alone holds every commit, and no log stands beside it to be replayed onto a copy.
TEST_F(ProfileFileHazardsTest, ACleanExitLeavesEverythingInTheFileItself) {
    {
        auto store = PreferenceStore::Open(path_);
        for (int gold = 0; gold <= 50; ++gold) store->SetInt("GoldCoins", gold);
        EXPECT_TRUE(fs::exists(path_ + "-wal"));
    }
    EXPECT_FALSE(fs::exists(path_ + "-wal") && fs::file_size(path_ + "-wal") > 0);
    const std::string copy = directory_.File("copy.sqlite");
    fs::copy_file(path_, copy);
    EXPECT_EQ(QueryText(copy, "SELECT value FROM prefs WHERE key = 'GoldCoins'"), "50");
}

TEST(SaveFailureText, AFullDiskSaysSoWhateverSQLiteCalledIt) {
    EXPECT_EQ(DescribeWriteFailure(SQLITE_FULL, 0, "database or disk is full"), "disk full");
    EXPECT_EQ(DescribeWriteFailure(SQLITE_IOERR_WRITE, ENOSPC, "disk I/O error"), "disk full");
    EXPECT_EQ(DescribeWriteFailure(SQLITE_IOERR_WRITE, EIO, "disk I/O error"), "disk I/O error");
    EXPECT_EQ(DescribeWriteFailure(SQLITE_BUSY, 0, "database is locked"), "database is locked");
}

// A real full disk: a small memory file system filled up. Needs the right to mount one.
TEST_F(ProfileFileHazardsTest, AFullDiskIsLoggedOnceAsDiskFull) {
    const fs::path small = directory_.Path() / "small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "cannot mount a small file system";
    const std::string path = (small / "profile.sqlite").string();
    {
        LogCapture log;
        auto store = PreferenceStore::Open(path);
        store->SetInt("GoldCoins", 20);
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
        filler.close();
        for (int i = 0; i < 200; ++i) store->SetString("Key" + std::to_string(i), std::string(2000, 'y'));
        EXPECT_EQ(store->GetInt("GoldCoins"), 20);
        EXPECT_TRUE(store->HasUnsavedChanges());
        EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
        EXPECT_TRUE(log.Contains("disk full")) << log.Joined();
        store.reset();
    }
    umount(small.c_str());
}

}  // namespace
}  // namespace hm

// The player's backup and restore (--backup FILE, --restore FILE): a backup taken while a
// game runs, or after one was killed, holds every commit; a restore replaces the profile
// whole, whatever log a killed game left beside it.
#include "platform/store/profile_backup.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "support/profile_store.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryDirectory;

class ProfileBackupTest : public ::testing::Test {
protected:
    TemporaryDirectory directory_;
    std::string profile_ = directory_.File("profile.sqlite");
    std::string backup_ = directory_.File("backup.sqlite");
};

// A game killed after its last commit and before folding its log into the file: the commit
// lives only in the -wal beside the profile.
void WriteAndDieWithoutClosing(const std::string& path, int gold) {
    const pid_t child = fork();
    if (child == 0) {
        auto store = PreferenceStore::Open(path);
        store->SetInt("GoldCoins", gold);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

TEST_F(ProfileBackupTest, ABackupAfterAKilledGameHoldsItsLastWin) {
    PreferenceStore::Open(profile_)->SetInt("GoldCoins", 20);
    WriteAndDieWithoutClosing(profile_, 25);
    ASSERT_TRUE(fs::exists(profile_ + "-wal") && fs::file_size(profile_ + "-wal") > 0);

    EXPECT_EQ(BackupProfile(profile_, backup_), "");
    EXPECT_FALSE(fs::exists(backup_ + "-wal"));
    EXPECT_EQ(testing::QueryText(backup_, "SELECT value FROM prefs WHERE key = 'GoldCoins'"), "25");
}

TEST_F(ProfileBackupTest, ABackupWhileAGameRunsHoldsWhatItSaved) {
    auto running = PreferenceStore::Open(profile_);
    running->SetInt("GoldCoins", 40);
    EXPECT_EQ(BackupProfile(profile_, backup_), "");
    running->SetInt("GoldCoins", 41);
    EXPECT_EQ(PreferenceStore::Open(backup_)->GetInt("GoldCoins"), 40);
}

// The old log must not be replayed over the restored profile: 100000 gold stays 100000.
TEST_F(ProfileBackupTest, ARestoreOverTheLogOfAKilledGameGivesTheBackup) {
    PreferenceStore::Open(backup_)->SetInt("GoldCoins", 100000);
    PreferenceStore::Open(profile_)->SetInt("GoldCoins", 20);
    WriteAndDieWithoutClosing(profile_, 25);

    EXPECT_EQ(RestoreProfile(profile_, backup_), "");
    EXPECT_EQ(PreferenceStore::Open(profile_)->GetInt("GoldCoins"), 100000);
}

TEST_F(ProfileBackupTest, ARunningGameReadsTheRestoredProfile) {
    PreferenceStore::Open(backup_)->SetInt("GoldCoins", 100000);
    auto running = PreferenceStore::Open(profile_);
    running->SetInt("GoldCoins", 20);
    EXPECT_EQ(RestoreProfile(profile_, backup_), "");
    EXPECT_EQ(running->GetInt("GoldCoins"), 100000);
}

TEST_F(ProfileBackupTest, ADamagedProfileIsSetAsideAndTheBackupTakesItsPlace) {
    PreferenceStore::Open(backup_)->SetInt("GoldCoins", 300);
    std::ofstream(profile_, std::ios::binary) << std::string(5000, 'Z');
    EXPECT_EQ(RestoreProfile(profile_, backup_), "");
    EXPECT_EQ(PreferenceStore::Open(profile_)->GetInt("GoldCoins"), 300);
}

// Each refusal is one line naming the file, and leaves the profile as it was.
TEST_F(ProfileBackupTest, WhatIsNotABackupOrAFileIsRefused) {
    PreferenceStore::Open(profile_)->SetInt("GoldCoins", 20);
    const std::string text = directory_.File("notes.txt");
    std::ofstream(text) << "GoldCoins=999999\n";
    const std::string foreign = directory_.File("other.sqlite");
    testing::ExecuteSql(foreign, "CREATE TABLE scores (n INTEGER)");
    const std::string fifo = directory_.File("fifo");
    mkfifo(fifo.c_str(), 0644);

    for (const std::string& refused : {RestoreProfile(profile_, text), RestoreProfile(profile_, foreign),
                                       RestoreProfile(profile_, directory_.File("missing.sqlite")),
                                       RestoreProfile(profile_, fifo), BackupProfile(profile_, fifo),
                                       BackupProfile(profile_, directory_.Path().string()),
                                       BackupProfile(directory_.File("missing.sqlite"), backup_)}) {
        EXPECT_FALSE(refused.empty());
        EXPECT_EQ(refused.find('\n'), std::string::npos) << refused;
    }
    EXPECT_EQ(PreferenceStore::Open(profile_)->GetInt("GoldCoins"), 20);
}

}  // namespace
}  // namespace hm

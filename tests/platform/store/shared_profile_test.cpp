// Two games open on one profile (two windows, a second launch): each store is its own SQLite
// connection, as each game process is. What one commits, the other reads, and a value read,
// changed and written inside one transaction never writes back a stale copy.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "support/profile_store.hpp"

namespace hm {
namespace {

class SharedProfileTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory directory_;
    std::string path_ = directory_.File("profile.sqlite");
};

void AddGold(PreferenceStore& store, int amount) {
    PreferenceStore::Transaction transaction(store);
    store.SetInt("GoldCoins", store.GetInt("GoldCoins") + amount);
}

TEST_F(SharedProfileTest, EachGameReadsWhatTheOtherCommitted) {
    auto first = PreferenceStore::Open(path_);
    auto second = PreferenceStore::Open(path_);
    first->SetInt("GoldCoins", 23);
    EXPECT_EQ(second->GetInt("GoldCoins"), 23);
    second->SetString("SelectedCharacterName", "Eva");
    second->DeleteKey("GoldCoins");
    EXPECT_EQ(first->GetString("SelectedCharacterName"), "Eva");
    EXPECT_FALSE(first->HasKey("GoldCoins"));
}

// Both games opened the profile before either won: each win adds to the gold in the file, not
// to the gold its game read at start.
TEST_F(SharedProfileTest, InterleavedWinsBothCount) {
    auto first = PreferenceStore::Open(path_);
    first->SetInt("GoldCoins", 23);
    auto second = PreferenceStore::Open(path_);
    EXPECT_EQ(second->GetInt("GoldCoins"), 23);
    EXPECT_EQ(first->GetInt("GoldCoins"), 23);
    for (int round = 0; round < 5; ++round) {
        AddGold(*first, 2);
        AddGold(*second, 3);
    }
    EXPECT_EQ(first->GetInt("GoldCoins"), 23 + 25);
    EXPECT_EQ(second->GetInt("GoldCoins"), 23 + 25);
    first.reset();
    second.reset();
    EXPECT_EQ(PreferenceStore::Open(path_)->GetInt("GoldCoins"), 48);
}

// While one game is inside a transaction, the other cannot commit: its write waits briefly,
// then stays in memory and reaches the file with its next commit, over the first game's value
// only for the key it changed itself.
TEST_F(SharedProfileTest, AWriteLockedOutIsKeptAndSavedLater) {
    auto first = PreferenceStore::Open(path_);
    auto second = PreferenceStore::Open(path_);
    LogCapture log;
    {
        PreferenceStore::Transaction transaction(*first);
        first->SetInt("GoldCoins", 30);
        second->SetInt("GemCoins", 4);
        EXPECT_TRUE(second->HasUnsavedChanges());
    }
    EXPECT_FALSE(first->HasUnsavedChanges());
    second->SetInt("Slowmotion", 1);
    EXPECT_FALSE(second->HasUnsavedChanges());
    EXPECT_EQ(second->GetInt("GoldCoins"), 30);
    EXPECT_EQ(log.Lines().size(), 2u) << "one line for the failure, one when saving again: " << log.Joined();
    first.reset();
    second.reset();
    auto reopened = PreferenceStore::Open(path_);
    EXPECT_EQ(reopened->GetInt("GoldCoins"), 30);
    EXPECT_EQ(reopened->GetInt("GemCoins"), 4);
    EXPECT_EQ(reopened->GetInt("Slowmotion"), 1);
}

}  // namespace
}  // namespace hm

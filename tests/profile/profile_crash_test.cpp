// A player's game can be killed at any moment (the phone reclaims it, the battery dies). The
// profile must come back with every value either as it was or as it was being written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/preference_store.hpp"
#include "support/profile_store.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

constexpr int kKeyCount = 24;

std::string StockKey(int index) { return "Stock" + std::to_string(index); }

// The child: rewrites every key with the round number, round after round, until killed.
// After its first full round it tells the parent, so that every key has an old value.
[[noreturn]] void WriteRoundsForever(const std::string& path, int readyPipe) {
    auto store = PreferenceStore::Open(path);
    ZorvikPlayerPrefs::SetStore(store.get());
    ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
    for (int round = ZorvikPlayerPrefs::GetInt(StockKey(0)) + 1;; ++round) {
        for (int key = 0; key < kKeyCount; ++key) ZorvikPlayerPrefs::SetInt(StockKey(key), round);
        if (readyPipe >= 0) {
            const char ready = 1;
            (void)!write(readyPipe, &ready, 1);
            close(readyPipe);
            readyPipe = -1;
        }
    }
}

// Starts a writer, lets it write for `delay`, then kills it without warning.
bool KillWriterAfter(const std::string& path, std::chrono::milliseconds delay) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        WriteRoundsForever(path, fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    const bool started = read(fds[0], &ready, 1) == 1;
    close(fds[0]);
    if (started) std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return started && WIFSIGNALED(status);
}

TEST(ProfileCrashTest, AKilledWriterLeavesEveryKeyWithItsOldOrItsNewValue) {
    testing::TemporaryDirectory directory;
    const std::string path = directory.File("profile.sqlite");
    ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
    int previousFirst = 0;
    for (int delayMs : {0, 3, 11, 17, 29, 41}) {
        ASSERT_TRUE(KillWriterAfter(path, std::chrono::milliseconds(delayMs)));
        auto store = PreferenceStore::Open(path);
        ZorvikPlayerPrefs::SetStore(store.get());
        std::vector<int> values;
        for (int key = 0; key < kKeyCount; ++key) values.push_back(ZorvikPlayerPrefs::GetInt(StockKey(key), -1));
        ZorvikPlayerPrefs::SetStore(nullptr);

        // Writes land in key order, so the keys hold round R+1 up to some key and R after it.
        const int newest = values.front();
        const int oldest = values.back();
        EXPECT_GT(oldest, previousFirst) << "after " << delayMs << " ms";
        EXPECT_LE(newest - oldest, 1) << "after " << delayMs << " ms";
        for (int key = 0; key < kKeyCount; ++key) {
            EXPECT_NE(values[key], -1) << StockKey(key) << " lost after " << delayMs << " ms";
            if (key > 0) {
                EXPECT_LE(values[key], values[key - 1]) << StockKey(key);
            }
        }
        previousFirst = newest;
    }
}

}  // namespace
}  // namespace hm

// Any bytes as a profile file: the store opens it (setting a damaged file aside), and every
// read of the profile's keys returns a value or its default. Each input is written to a
// temporary folder of its own; the player's profile is never opened.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace {

hm::LogCapture* gQuiet = nullptr;
std::filesystem::path gFolder;

void ReadEveryKind(hm::PreferenceStore& store) {
    hm::ZorvikPlayerPrefs::SetStore(&store);
    for (std::string_view key : {hm::PlayerPrefsKeys::GoldCoins, hm::PlayerPrefsKeys::GemCoins,
                                 hm::PlayerPrefsKeys::NotFirstTimeRun, hm::PlayerPrefsKeys::RioLock}) {
        (void)hm::ZorvikPlayerPrefs::GetInt(key);
        (void)hm::ZorvikPlayerPrefs::GetFloat(key);
        (void)hm::ZorvikPlayerPrefs::GetString(key);
        (void)hm::ZorvikPlayerPrefs::HasKey(key);
        (void)store.GetInt(std::string(key) + std::string(hm::ZorvikPlayerPrefs::kSaltIndexSuffix));
        (void)store.GetString(std::string(key) + std::string(hm::ZorvikPlayerPrefs::kCheckSuffix));
    }
    hm::ZorvikPlayerPrefs::SetStore(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gQuiet = new hm::LogCapture();
    // In memory when the machine has a RAM folder: every input is a file written and synced.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                 : std::filesystem::temp_directory_path();
    gFolder = base / ("harrowmark_fuzz_profile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(gFolder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gFolder, ignored);
    });
    hm::ZorvikPlayerPrefs::SetKeys(hm::BuiltInProfileKeys());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
    std::filesystem::create_directories(gFolder, ignored);
    const std::filesystem::path file = gFolder / "profile.sqlite";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (std::unique_ptr<hm::PreferenceStore> store = hm::PreferenceStore::Open(file.string())) ReadEveryKind(*store);
    gQuiet->Clear();
    return 0;
}

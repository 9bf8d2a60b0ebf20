// The application key under which the game is known to an ad network: a setting of each
// build, never part of the source. It is read from $HARROWMARK_ADS_APP_KEY, else from the
// file ads_app_key in the game's configuration folder ($XDG_CONFIG_HOME/harrowmark, else
// ~/.config/harrowmark). A key is 32 letters or digits; anything else counts as no key.
// The key itself is never logged.
#pragma once

#include <string>
#include <string_view>

namespace hm {

class AdsAppKeySetting {
public:
    // The key of this build, read once per run; empty when there is none (said once in the log).
    static const std::string& Get();
    // Forgets what was read (the start of a run, tests).
    static void Forget();

    static bool IsValid(std::string_view key);
    // Where the file is looked for; empty without a home directory.
    static std::string FilePath();

    static constexpr const char* kEnvironmentVariable = "HARROWMARK_ADS_APP_KEY";
    static constexpr std::size_t kLength = 32;
};

}  // namespace hm

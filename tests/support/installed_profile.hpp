// A profile of a test's own: a file in a private temporary directory, opened with the game's
// built-in keys and installed as the game's profile for as long as the object lives.
#pragma once

#include <memory>
#include <string>

#include "platform/store/preference_store.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/profile_store.hpp"

namespace hm::testing {

class InstalledProfile {
public:
    InstalledProfile() {
        ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
        store_ = PreferenceStore::Open(path_);
        ZorvikPlayerPrefs::SetStore(store_.get());
    }
    ~InstalledProfile() { ZorvikPlayerPrefs::SetStore(nullptr); }
    InstalledProfile(const InstalledProfile&) = delete;
    InstalledProfile& operator=(const InstalledProfile&) = delete;

    // Uninstalls and closes the store, as the end of a run does; the file stays.
    void Close() {
        ZorvikPlayerPrefs::SetStore(nullptr);
        store_.reset();
    }
    // The store itself, for writing entries without their companions (as a hand edit would).
    PreferenceStore& Store() { return *store_; }
    const std::string& Path() const { return path_; }

private:
    TemporaryDirectory directory_;
    std::string path_ = directory_.File("profile.sqlite");
    std::unique_ptr<PreferenceStore> store_;
};

}  // namespace hm::testing

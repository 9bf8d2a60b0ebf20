// The social-network service client as the platform offers it: initialisation, with a
// completion callback, and the app-activation report. A phone build installs its SDK's
// client; the desktop has none, and its backend says so.
#pragma once

#include <functional>

namespace hm {

class SocialNetworkBackend {
public:
    virtual ~SocialNetworkBackend() = default;
    virtual bool IsInitialized() const = 0;
    // Starts initialising; `done` runs once it has ended, whether it worked or not.
    virtual void Init(std::function<void()> done) = 0;
    virtual void ActivateApp() = 0;

    // The installed backend, or the desktop one.
    static SocialNetworkBackend& Current();
    // Installs a backend (a test's scripted one); null restores the desktop one.
    static void Install(SocialNetworkBackend* backend);
};

// The desktop: no social network. Initialising ends at once and reports it is not
// available (IsInitialized stays false); the caller says so in its log.
class DesktopSocialNetwork : public SocialNetworkBackend {
public:
    bool IsInitialized() const override { return false; }
    void Init(std::function<void()> done) override;
    void ActivateApp() override {}
};

}  // namespace hm

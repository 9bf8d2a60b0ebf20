/*
 * Hands out the installed social network backend or, while none is installed, a desktop fallback
 * that logs a line and calls back before Init returns.
 */
#include "platform/services/social_network_backend.hpp"

#include "platform/core/log.hpp"

namespace hm {
namespace {

SocialNetworkBackend*& Installed() {
    static SocialNetworkBackend* backend = nullptr;
    return backend;
}

}  // namespace

SocialNetworkBackend& SocialNetworkBackend::Current() {
    static DesktopSocialNetwork desktop;
    SocialNetworkBackend* installed = Installed();
    return installed ? *installed : desktop;
}

// Only the pointer is kept, so the backend must outlive its use; null restores the fallback.
void SocialNetworkBackend::Install(SocialNetworkBackend* backend) { Installed() = backend; }

void DesktopSocialNetwork::Init(std::function<void()> done) {
    Log::Info("social network: not available on this platform");
    if (done) done();
}

}  // namespace hm

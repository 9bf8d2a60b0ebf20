/*
 * Keeps one pointer to the installed backend and falls back to a static desktop one, whose Init
 * runs the callback before returning.
 */
#include "platform/service_backends/social_network_backend.hpp"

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

// Not owned: the backend must outlive its installation.
void SocialNetworkBackend::Install(SocialNetworkBackend* backend) { Installed() = backend; }

void DesktopSocialNetwork::Init(std::function<void()> done) {
    if (done) done();
}

}  // namespace hm

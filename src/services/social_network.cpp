/*
 * Keeps no state of its own: each call looks up the current backend anew, and Init moves its
 * callback on to it.
 */
#include "services/social_network.hpp"

#include <utility>

#include "platform/service_backends/social_network_backend.hpp"

namespace hm {

bool SocialNetwork::IsInitialized() { return SocialNetworkBackend::Current().IsInitialized(); }

void SocialNetwork::Init(std::function<void()> done) { SocialNetworkBackend::Current().Init(std::move(done)); }

void SocialNetwork::ActivateApp() { SocialNetworkBackend::Current().ActivateApp(); }

}  // namespace hm

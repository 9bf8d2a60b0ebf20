/*
 * Sits between the ad service and the menus. Start reads the key, initialises the service and
 * subscribes forwarders, which pass its video events to the per-owner delegates that
 * InitBonusRewarded fills. showRewarded asks the service itself whether a video is ready and does
 * not consult adsReady_.
 */
#include "services/zorvik_ad_manager.hpp"

#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/service_backends/ads_app_key.hpp"
#include "platform/service_backends/platform_services.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ZorvikADManager)
// A button of a scene may ask for a video directly.
HM_REGISTER_METHOD(ZorvikADManager, showRewarded)

void ZorvikADManager::Awake() { RegisterInstance(this); }

void ZorvikADManager::Start() {
    adsReady_ = false;
    AdsAppKey = AdsAppKeySetting::Get();
    AdService& service = PlatformServices::Ads();
    service.Initialise(AdsAppKey);
    service.initialisationSucceeded.Add(this, [this] { SdkInitSuccessEvent(); });
    service.rewardedVideoAvailabilityChanged.Add(this, [this](bool available) { availabilityHandlers_(available); });
    service.rewardedVideoRewarded.Add(this, [this](std::string placement) { rewardedHandlers_(placement); });
}

void ZorvikADManager::SdkInitSuccessEvent() {
    Log::Info("xxx: the ad service initialised successfully");
    adsReady_ = true;
}

void ZorvikADManager::InitBonusRewarded(const Object& owner, std::function<void(bool)> availability,
                                        std::function<void(std::string)> rewarded) {
    Log::Info("xxx: InitBonusRewarded...");
    // Both old handlers go before either new one is added, so a null argument detaches the owner
    // from that event instead of leaving its earlier handler in place.
    availabilityHandlers_.RemoveOwner(&owner);
    rewardedHandlers_.RemoveOwner(&owner);
    if (rewarded) rewardedHandlers_.Add(&owner, std::move(rewarded));
    if (!availability) return;
    // The handler is copied here, not moved, because the next line may still call it.
    availabilityHandlers_.Add(&owner, availability);
    if (PlatformServices::Ads().IsRewardedVideoReady()) availability(true);
}

void ZorvikADManager::showRewarded() {
    Log::Info("xxx: showRewarded...");
    AdService& service = PlatformServices::Ads();
    // Readiness is asked at the moment of the request, so an earlier availability event is not
    // relied on.
    if (!service.IsRewardedVideoReady()) {
        Log::Info("xxx: showRewarded not ready...");
        return;
    }
    service.ShowRewardedVideo(kPlacement);
}

bool ZorvikADManager::IsVideoPlaying() const { return PlatformServices::Ads().IsRewardedVideoPlaying(); }

}  // namespace hm

// ZorvikADManager: the game's one gateway to the rewarded-video service. It starts the
// service, forwards the bonus menu's handlers to the service's availability and reward
// events, and plays a video on request when one is ready. Lines of the gateway begin "xxx: ".
//
// Handlers are held per owner (the menu that attached them): attaching again for the same
// owner replaces its handlers, so each event reaches each live menu once however often it
// re-attaches, and the handlers of a destroyed menu are never called.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/singleton.hpp"

namespace hm {

class ZorvikADManager : public Component, public Singleton<ZorvikADManager> {
    HM_COMPONENT(ZorvikADManager)
public:
    // True once the service has reported a successful initialisation.
    bool AdsReady() const { return adsReady_; }
    // The application key of this build, read at start from the build's setting (see
    // AdsAppKeySetting). Not a field: a scene file or a dump must never hold it.
    std::string AdsAppKey;

    void Awake() override;
    void Start() override;

    // Attaches the owner's handlers to the rewarded-video events, replacing the ones it
    // attached before. A video already ready is reported to the new availability handler at
    // once, as the service reported it before this owner was listening.
    void InitBonusRewarded(const Object& owner, std::function<void(bool)> RewardedVideoAvailabilityChangedEvent,
                           std::function<void(std::string)> onRewardedVideoAdRewardedEvent);
    // Plays a rewarded video with the placement "AD" when one is ready.
    void showRewarded();
    // The service's initialisation-success event.
    void SdkInitSuccessEvent();

    static constexpr const char* kPlacement = "AD";

private:
    bool adsReady_ = false;
    Delegate<bool> availabilityHandlers_;
    Delegate<std::string> rewardedHandlers_;
};

}  // namespace hm

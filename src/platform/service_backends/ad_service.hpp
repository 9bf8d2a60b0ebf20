// AdService: the rewarded-video service behind the game's ad gateway. Initialising returns
// at once; the success event, the availability changes and the reward follow later, on the
// main thread, from Tick. A video is asked for by placement name and played over the game.
#pragma once

#include <string>

#include "platform/core/delegate.hpp"

namespace hm {

class AdService {
public:
    virtual ~AdService() = default;

    // Starts the service under the game's application key (empty when the build has none).
    // A later call does not start it again, but hears of the success too.
    virtual void Initialise(const std::string& appKey) = 0;
    // Whether ShowRewardedVideo would play a video now.
    virtual bool IsRewardedVideoReady() const = 0;
    // Plays a ready video over the game; nothing when none is ready.
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    // Whether a video is being played over the game now (the game then leaves the back key
    // and the pointer to it).
    virtual bool IsRewardedVideoPlaying() const = 0;
    // Once a frame, with the frame's real (unscaled) seconds.
    virtual void Tick(float unscaledSeconds) = 0;

    // Raised after each Initialise, on a later tick, once the service is ready.
    Delegate<> initialisationSucceeded;
    // Raised whenever a rewarded video becomes ready (true) or stops being ready (false).
    Delegate<bool> rewardedVideoAvailabilityChanged;
    // Raised with the placement once the player has watched a video to its end.
    Delegate<std::string> rewardedVideoRewarded;
};

}  // namespace hm

// PromotionAdService: the desktop's rewarded videos, honest with the player. There is no ad
// network: a "video" is a full-screen promotion of one of the game's levels or characters,
// drawn by the game's renderer, with the seconds left until the reward on screen. After
// Initialise, a promotion "loads" for `loadSeconds` and is then reported available; showing
// it plays it over the game; playing it to the end raises the reward with its placement,
// closing it early raises none. Either way the next promotion starts loading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/service_backends/ad_promotions.hpp"
#include "platform/service_backends/ad_service.hpp"

namespace hm {

class PromotionOverlay;

class PromotionAdService : public AdService {
public:
    // The promotions to show (copied); with none, no video ever becomes ready.
    explicit PromotionAdService(const AdPromotions* promotions);
    ~PromotionAdService() override;

    void Initialise(const std::string& appKey) override;
    bool IsRewardedVideoReady() const override { return phase_ == Phase::Ready; }
    void ShowRewardedVideo(const std::string& placement) override;
    bool IsRewardedVideoPlaying() const override { return IsPlaying(); }
    void Tick(float unscaledSeconds) override;

    // What the close button does: ends the video without a reward.
    void CloseVideo();
    bool IsPlaying() const { return phase_ == Phase::Playing; }
    // The promotion loaded or playing, or null.
    const Promotion* promotion() const;
    PromotionOverlay* overlay() const { return overlay_.get(); }

private:
    enum class Phase { Off, Loading, Ready, Playing };

    void StartLoading();
    void FinishVideo();

    float loadSeconds_;
    float videoSeconds_;
    std::vector<Promotion> promotions_;
    Phase phase_ = Phase::Off;
    bool successPending_ = false;
    float phaseSeconds_ = 0;  // loading: seconds left; playing: seconds played
    int chosen_ = -1;
    std::string placement_;
    std::unique_ptr<PromotionOverlay> overlay_;
};

}  // namespace hm

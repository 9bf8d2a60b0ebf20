/*
 * Runs rewarded videos as a state machine that Tick advances: Off, Loading, Ready, Playing, then
 * Loading again. Tick counts the loading time down and the playing time up, and ShowRewardedVideo
 * creates the overlay, which exists only while a video plays. A video ends in FinishVideo or
 * CloseVideo; both drop the overlay and start the next load, but only the first raises the reward.
 */
#include "platform/service_backends/promotion_ad_service.hpp"

#include <cstdio>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/service_backends/promotion_overlay.hpp"

namespace hm {

PromotionAdService::PromotionAdService(const AdPromotions* promotions)
    : loadSeconds_(promotions ? promotions->loadSeconds : 0),
      videoSeconds_(promotions ? promotions->videoSeconds : 0),
      promotions_(promotions ? promotions->promotions : std::vector<Promotion>{}) {}

// Defined here because destroying the unique_ptr needs the complete PromotionOverlay type, which
// the header only declares.
PromotionAdService::~PromotionAdService() = default;

void PromotionAdService::Initialise(const std::string&) {
    // The key only names the game to an ad network; the promotions need none. Every caller
    // hears of the success (a manager of a later scene too); only the first call starts loading.
    successPending_ = true;
    if (phase_ != Phase::Off) return;
    if (promotions_.empty()) {
        Log::Warning(std::string("ads: ") + AdPromotions::kPath + " holds no promotion; no video will be ready");
        // Tick skips the countdown for an empty list, so the phase stays Loading. Leaving Off also
        // keeps a later Initialise from warning again.
        phase_ = Phase::Loading;
        phaseSeconds_ = 0;
        return;
    }
    StartLoading();
}

void PromotionAdService::StartLoading() {
    phase_ = Phase::Loading;
    phaseSeconds_ = loadSeconds_;
}

const Promotion* PromotionAdService::promotion() const {
    // The index outlives its video so that the next one can follow it; the phase check hides it
    // while loading.
    if ((phase_ != Phase::Ready && phase_ != Phase::Playing) || chosen_ < 0) return nullptr;
    return &promotions_[static_cast<std::size_t>(chosen_)];
}

void PromotionAdService::Tick(float unscaledSeconds) {
    if (successPending_) {
        successPending_ = false;
        initialisationSucceeded.Invoke();
    }
    if (phase_ == Phase::Loading && !promotions_.empty()) {
        phaseSeconds_ -= unscaledSeconds;
        if (phaseSeconds_ > 0) return;
        // The first at random, then each in turn, so a player who watches several sees them all.
        const int count = static_cast<int>(promotions_.size());
        // With three promotions and a first pick of 2, the next is (2 + 1) % 3 = 0, then 1.
        chosen_ = chosen_ < 0 ? Random::Range(0, count) : (chosen_ + 1) % count;
        phase_ = Phase::Ready;
        Log::Info("ads: a promotion of " + promotion()->title + " is ready");
        rewardedVideoAvailabilityChanged.Invoke(true);
    } else if (phase_ == Phase::Playing) {
        phaseSeconds_ += unscaledSeconds;
        if (overlay_) overlay_->Show(phaseSeconds_);
        if (phaseSeconds_ >= videoSeconds_) FinishVideo();
    }
}

void PromotionAdService::ShowRewardedVideo(const std::string& placement) {
    // Ready is reached only after Tick has chosen a promotion, so promotion() is not null below.
    if (phase_ != Phase::Ready) return;
    phase_ = Phase::Playing;
    phaseSeconds_ = 0;
    placement_ = placement;
    overlay_ = std::make_unique<PromotionOverlay>(*promotion(), videoSeconds_, [this] { CloseVideo(); });
    rewardedVideoAvailabilityChanged.Invoke(false);
}

void PromotionAdService::FinishVideo() {
    overlay_.reset();
    const std::string placement = placement_;
    // The phase leaves Playing before the event, so a reward handler sees no video playing and
    // cannot finish this one twice.
    StartLoading();
    rewardedVideoRewarded.Invoke(placement);
}

void PromotionAdService::CloseVideo() {
    // Without this check a call outside Playing would restart a load or throw away a ready
    // promotion.
    if (phase_ != Phase::Playing) return;
    char played[32];
    std::snprintf(played, sizeof played, "%.1f", phaseSeconds_);
    Log::Info(std::string("ads: the promotion was closed after ") + played + " s; no reward");
    overlay_.reset();
    StartLoading();
}

}  // namespace hm

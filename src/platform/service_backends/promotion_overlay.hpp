// The full-screen screen of a playing promotion: title, picture, text, the seconds left until
// the reward, a progress bar and a close button. It lives in the persistent scene, over every
// canvas of the game, and takes every press while it is up.
#pragma once

#include <functional>
#include <string>

#include "platform/core/node.hpp"
#include "platform/service_backends/ad_promotions.hpp"

namespace hm {

namespace ui {
class Image;
class Text;
}  // namespace ui

class PromotionOverlay {
public:
    // Builds the screen; `onClose` runs when the player presses the close button.
    PromotionOverlay(const Promotion& promotion, float videoSeconds, std::function<void()> onClose);
    // Removes the screen.
    ~PromotionOverlay();
    PromotionOverlay(const PromotionOverlay&) = delete;
    PromotionOverlay& operator=(const PromotionOverlay&) = delete;

    // Shows how far the video has played.
    void Show(float playedSeconds);

    Node* root() const { return root_.Get(); }
    // "Reward in 12 s", then "Reward earned" at the end.
    static std::string CountdownText(float playedSeconds, float videoSeconds);

    static constexpr const char* kRootName = "AdPromotion";

private:
    void BuildPicture(Node& frame, const Promotion& promotion);

    float videoSeconds_;
    Ref<Node> root_;
    Ref<ui::Text> countdown_;
    Ref<ui::Image> progress_;
};

}  // namespace hm

/*
 * Builds the promotion screen from canvas nodes and keeps references to the root, the countdown
 * label and the progress fill. The constructor lays everything out and calls Show(0); after that
 * Show changes only the countdown text and the filled share of the bar. The destructor destroys
 * the root through its scene. Each reference is checked for null before use.
 */
#include "platform/service_backends/promotion_overlay.hpp"

#include <cmath>

#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/service_backends/overlay_builder.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace hm {
namespace {

constexpr Color kBackdrop{0.06f, 0.07f, 0.09f, 1};
constexpr Color kMuted{0.62f, 0.66f, 0.72f, 1};
constexpr Color kAccent{1.0f, 0.80f, 0.25f, 1};
constexpr Color kTrack{0.22f, 0.24f, 0.28f, 1};
constexpr Color kCloseButton{0.20f, 0.22f, 0.26f, 1};

// Wedge takes the default branch too; BuildPicture then gives it the circle sprite and cuts the
// slice with a radial fill.
const char* SpriteOf(PromotionShapeKind kind) {
    switch (kind) {
        case PromotionShapeKind::Circle: return "circle";
        case PromotionShapeKind::Ring: return "ring";
        default: return "";
    }
}

}  // namespace

// Rounds up, so the count does not show 0 s: for a 12 s video, 0.5 s played leaves 11.5 and reads
// 12, and 11.9 s played still reads 1.
std::string PromotionOverlay::CountdownText(float playedSeconds, float videoSeconds) {
    const float left = videoSeconds - playedSeconds;
    if (left <= 0) return "Reward earned";
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
}

PromotionOverlay::PromotionOverlay(const Promotion& promotion, float videoSeconds, std::function<void()> onClose)
    : videoSeconds_(videoSeconds) {
    Node* root = CreateOverlayCanvas(kRootName);
    root_ = root;
    // The backdrop takes every press, so the game below does not react while the video plays.
    AddImage(*root, "Backdrop", {0, 0}, {1, 1}, kBackdrop);
    AddLabel(*root, "Badge", {0.05f, 0.925f}, {0.7f, 0.975f},
             promotion.kind == "level" ? "Harrowmark promotion · a level" : "Harrowmark promotion · a character", 18,
             kMuted, ui::TextAnchor::MiddleLeft);

    ui::Image* closeImage = AddImage(*root, "Close", {0.86f, 0.925f}, {0.96f, 0.98f}, kCloseButton, "circle");
    // A child of the button's image, so the cross spans the circle; as labels take no presses, the
    // button beneath still gets them.
    AddLabel(closeImage->node(), "Label", {0, 0}, {1, 1}, "\u2715", 26, Color::white());
    auto* close = closeImage->node().AddComponent<ui::Button>();
    // The handler captures only `onClose`, not `this`, and touches nothing after the call: the
    // callback may destroy this overlay, as PromotionAdService::CloseVideo does.
    close->clicked.Add([onClose = std::move(onClose)] {
        if (onClose) onClose();
    });

    AddLabel(*root, "Title", {0.05f, 0.83f}, {0.95f, 0.91f}, promotion.title, 40, Color::white());
    ui::Image* frame = AddImage(*root, "Picture", {0.06f, 0.35f}, {0.94f, 0.81f}, promotion.background);
    // Presses on the picture pass through to the backdrop, which stops them.
    frame->raycastTarget = false;
    BuildPicture(frame->node(), promotion);
    ui::Text* tagline = AddLabel(*root, "Tagline", {0.07f, 0.22f}, {0.93f, 0.33f}, promotion.tagline, 24, kMuted);
    tagline->wrap = true;

    // Left blank here; Show(0) at the end of the constructor writes the first text.
    countdown_ = AddLabel(*root, "Countdown", {0.06f, 0.12f}, {0.94f, 0.19f}, "", 30, kAccent);
    ui::Image* track = AddImage(*root, "ProgressTrack", {0.06f, 0.085f}, {0.94f, 0.1f}, kTrack);
    track->raycastTarget = false;
    // Spans the whole track; fillAmount decides how much of it is drawn, from the left.
    ui::Image* fill = AddImage(track->node(), "Fill", {0, 0}, {1, 1}, kAccent);
    fill->raycastTarget = false;
    fill->fillMethod = ui::FillMethod::Horizontal;
    fill->fillOrigin = ui::FillOrigin::Left;
    progress_ = fill;
    Show(0);
}

PromotionOverlay::~PromotionOverlay() {
    if (Node* root = root_.Get()) root->scene()->Destroy(root);
}

void PromotionOverlay::BuildPicture(Node& frame, const Promotion& promotion) {
    int index = 0;
    // The frame is the parent of each shape, so min and max are fractions of the picture, not of
    // the screen.
    for (const PromotionShape& shape : promotion.picture) {
        ui::Image* image = AddImage(frame, "Shape" + std::to_string(index++), shape.min, shape.max, shape.color,
                                    SpriteOf(shape.shape));
        image->raycastTarget = false;
        if (shape.shape == PromotionShapeKind::Wedge) {
            // A slice of a disc centred on straight up: start half of it before the top.
            image->sprite = "circle";
            image->fillMethod = ui::FillMethod::Radial360;
            image->fillOrigin = ui::FillOrigin::Top;
            image->fillAmount = shape.fill;
            image->fillClockwise = true;
            // The fill runs clockwise from the top, so turning back by half its angle centres it:
            // a fill of 0.25 covers 90 degrees, and 0.25 * 180 = 45 leaves 45 on each side. The
            // shape's own rotation is added to that.
            image->node().SetLocalEulerAngles({0, 0, shape.rotation + shape.fill * 180.0f});
        } else if (shape.rotation != 0) {
            image->node().SetLocalEulerAngles({0, 0, shape.rotation});
        }
    }
}

void PromotionOverlay::Show(float playedSeconds) {
    if (ui::Text* text = countdown_.Get()) text->text = CountdownText(playedSeconds, videoSeconds_);
    // 3 s of a 12 s video fill 0.25 of the bar. The clamp holds a last tick that overshoots at 1,
    // and a video of no length shows a full bar instead of dividing by zero.
    if (ui::Image* fill = progress_.Get())
        fill->fillAmount = videoSeconds_ > 0 ? std::min(1.0f, std::max(0.0f, playedSeconds / videoSeconds_)) : 1;
}

}  // namespace hm

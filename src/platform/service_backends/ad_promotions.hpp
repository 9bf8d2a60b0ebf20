// AdPromotions: what the desktop rewarded "video" shows. Each promotion presents a level or
// a character of the game: a title, a line of text and a picture drawn from simple shapes
// (rectangles, circles, rings and wedges, the last for a guard's view cone), placed as
// fractions of the picture's frame. Loaded from settings/ad_promotions.json.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/core/math.hpp"

namespace hm {

enum class PromotionShapeKind : int { Rectangle = 0, Circle = 1, Ring = 2, Wedge = 3 };

struct PromotionShape {
    PromotionShapeKind shape = PromotionShapeKind::Rectangle;
    Vector2 min;           // lower-left corner, as fractions of the picture
    Vector2 max{1, 1};     // upper-right corner
    Color color = Color::white();
    float rotation = 0;    // degrees, anticlockwise round the shape's centre
    float fill = 0.25f;    // a wedge's share of a full turn, centred on straight up
    void Fields(FieldVisitor& f);
};

struct Promotion {
    std::string kind;  // "level" or "character"
    std::string title;
    std::string tagline;
    Color background{0.2f, 0.3f, 0.4f, 1};  // the picture's frame
    std::vector<PromotionShape> picture;    // drawn in order, later ones on top
    void Fields(FieldVisitor& f);
};

class AdPromotions : public Asset {
    HM_ASSET(AdPromotions)
public:
    float loadSeconds = 3;    // from start (or the last video) until the next one is ready
    float videoSeconds = 15;  // how long a video plays before it earns the reward
    std::vector<Promotion> promotions;

    void Fields(FieldVisitor& f) override;
    std::optional<AssetProblem> Validate() override;

    static constexpr const char* kPath = "settings/ad_promotions.json";
};

}  // namespace hm

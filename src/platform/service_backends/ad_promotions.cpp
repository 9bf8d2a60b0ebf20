/*
 * Lists the fields of the promotion settings for a visitor and checks the values they hold.
 * Validate goes through the two times first, then each promotion and its shapes in order, and
 * returns the first problem with a path such as promotions[1].picture[0].max. An empty list of
 * promotions passes.
 */
#include "platform/service_backends/ad_promotions.hpp"

#include <cmath>

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(AdPromotions)

void PromotionShape::Fields(FieldVisitor& f) {
    f("shape", shape);
    f("min", min);
    f("max", max);
    f("color", color);
    f("rotation", rotation);
    f("fill", fill);
}

void Promotion::Fields(FieldVisitor& f) {
    f("kind", kind);
    f("title", title);
    f("tagline", tagline);
    f("background", background);
    f("picture", picture);
}

// Validate spells these names again in its problem paths, so a renamed field has to change in both
// places.
void AdPromotions::Fields(FieldVisitor& f) {
    f("loadSeconds", loadSeconds);
    f("videoSeconds", videoSeconds);
    f("promotions", promotions);
}

std::optional<AssetProblem> AdPromotions::Validate() {
    // NaN compares false with both limits, so only the isfinite test turns it away.
    if (!std::isfinite(loadSeconds) || loadSeconds < 0 || loadSeconds > 600)
        return AssetProblem{"loadSeconds", "must be 0 to 600 seconds"};
    if (!std::isfinite(videoSeconds) || videoSeconds <= 0 || videoSeconds > 600)
        return AssetProblem{"videoSeconds", "must be above 0 and at most 600 seconds"};
    for (std::size_t p = 0; p < promotions.size(); ++p) {
        const Promotion& promotion = promotions[p];
        const std::string where = "promotions[" + std::to_string(p) + "]";
        if (promotion.kind != "level" && promotion.kind != "character")
            return AssetProblem{where + ".kind", "must be \"level\" or \"character\""};
        for (std::size_t s = 0; s < promotion.picture.size(); ++s) {
            const PromotionShape& shape = promotion.picture[s];
            const std::string at = where + ".picture[" + std::to_string(s) + "]";
            const int kind = static_cast<int>(shape.shape);
            // Wedge is the upper bound as the last kind; one added after it would be refused until
            // this test and its message change.
            if (kind < 0 || kind > static_cast<int>(PromotionShapeKind::Wedge))
                return AssetProblem{at + ".shape", "must be 0 (rectangle), 1 (circle), 2 (ring) or 3 (wedge)"};
            // Written as a negated "less than" so that NaN corners are refused along with equal or
            // swapped ones.
            if (!(shape.min.x < shape.max.x && shape.min.y < shape.max.y))
                return AssetProblem{at + ".max", "must lie above and to the right of min"};
        }
    }
    return std::nullopt;
}

}  // namespace hm

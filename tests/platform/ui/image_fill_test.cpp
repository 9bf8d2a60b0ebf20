// The filled part of an image: a side fill and the clock-hand sweep of a radial fill.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/image.hpp"

namespace hm::ui {
namespace {

// One row of the table: the arguments of FillShape and the points it must return, in order.
struct FillCase {
    const char* name;
    Rect rect;
    FillMethod method;
    float amount;
    FillOrigin origin;
    bool clockwise;
    // Side fills and full shapes have no separate centre. They are convex, so their first corner
    // serves as the fan centre. An empty list means nothing is drawn.
    std::vector<Vector2> expected;  // fan centre first, then the outline
};

// Centred on the origin, so the radial centre is (0, 0) and the edges lie at 50 on either side,
// which keeps the expected points easy to read.
const Rect kSquare{-50, -50, 100, 100};

TEST(ImageFill, ShapesFollowMethodAmountOriginAndDirection) {
    // A radial shape is the centre, the start point on the edge, each corner passed, then the end
    // point. A clockwise quarter from the top gives (0, 0), (0, 50), (50, 50), (50, 0). The eighth
    // ends exactly on a corner, which must appear once, not as both corner and end point. A side
    // fill of 0.3 is 30 wide, from -50 to -20 or from 20 to 50. Amounts above 1 count as full, and
    // those below 0 or not a number as empty.
    const FillCase cases[] = {
        {"no fill method: the whole rectangle", kSquare, FillMethod::None, 0.3f, FillOrigin::Bottom, true,
         {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}}},
        {"radial quarter from the top, clockwise", kSquare, FillMethod::Radial360, 0.25f, FillOrigin::Top, true,
         {{0, 0}, {0, 50}, {50, 50}, {50, 0}}},
        {"radial quarter from the top, anticlockwise", kSquare, FillMethod::Radial360, 0.25f, FillOrigin::Top, false,
         {{0, 0}, {0, 50}, {-50, 50}, {-50, 0}}},
        {"radial half from the bottom, clockwise", kSquare, FillMethod::Radial360, 0.5f, FillOrigin::Bottom, true,
         {{0, 0}, {0, -50}, {-50, -50}, {-50, 50}, {0, 50}}},
        {"radial eighth ends on a corner", kSquare, FillMethod::Radial360, 0.125f, FillOrigin::Top, true,
         {{0, 0}, {0, 50}, {50, 50}}},
        {"radial three quarters from the right", kSquare, FillMethod::Radial360, 0.75f, FillOrigin::Right, false,
         {{0, 0}, {50, 0}, {50, 50}, {-50, 50}, {-50, -50}, {0, -50}}},
        {"radial quarter of a wide rectangle", {0, 0, 200, 100}, FillMethod::Radial360, 0.25f, FillOrigin::Top, true,
         {{100, 50}, {100, 100}, {200, 100}, {200, 50}}},
        {"horizontal from the left", kSquare, FillMethod::Horizontal, 0.3f, FillOrigin::Left, true,
         {{-50, -50}, {-50, 50}, {-20, 50}, {-20, -50}}},
        {"horizontal from the right", kSquare, FillMethod::Horizontal, 0.3f, FillOrigin::Right, true,
         {{20, -50}, {20, 50}, {50, 50}, {50, -50}}},
        {"vertical from the top", kSquare, FillMethod::Vertical, 0.5f, FillOrigin::Top, true,
         {{-50, 0}, {-50, 50}, {50, 50}, {50, 0}}},
        {"full radial is the rectangle", kSquare, FillMethod::Radial360, 1.0f, FillOrigin::Top, true,
         {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}}},
        {"an overshoot counts as full", kSquare, FillMethod::Vertical, 1.7f, FillOrigin::Bottom, true,
         {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}}},
        {"empty", kSquare, FillMethod::Radial360, 0.0f, FillOrigin::Top, true, {}},
        {"below zero is empty", kSquare, FillMethod::Horizontal, -0.5f, FillOrigin::Left, true, {}},
        {"not a number is empty", kSquare, FillMethod::Radial360, std::nanf(""), FillOrigin::Top, true, {}},
    };
    for (const FillCase& c : cases) {
        std::vector<Vector2> shape = FillShape(c.rect, c.method, c.amount, c.origin, c.clockwise);
        // The size must match before the points are compared by index. It also catches a doubled
        // corner or a missing end point.
        ASSERT_EQ(shape.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            // Points are compared one by one, so the starting corner and the direction of the
            // outline are fixed too, not just the area covered.
            EXPECT_NEAR(shape[i].x, c.expected[i].x, 1e-3f) << c.name << " point " << i;
            EXPECT_NEAR(shape[i].y, c.expected[i].y, 1e-3f) << c.name << " point " << i;
        }
    }
}

TEST(ImageFill, ARadialSweepEndsAtTheAngleOfItsAmount) {
    // A tenth of a turn clockwise from the top ends 36 degrees right of straight up.
    std::vector<Vector2> shape = FillShape(kSquare, FillMethod::Radial360, 0.1f, FillOrigin::Top, true);
    // 36 degrees falls short of the corner at 45, so only the centre, the start and the end point
    // remain.
    ASSERT_EQ(shape.size(), 3u);
    EXPECT_NEAR(shape[2].y, 50, 1e-3f);
    // The end lies on the top edge at 50 * tan(36 degrees), about 36.3. Sharing out the length of
    // the outline instead, a tenth of 400, would give 40, so this tells an even angle from an even
    // length.
    EXPECT_NEAR(shape[2].x, 50 * std::tan(36 * kDeg2Rad), 1e-3f);
}

}  // namespace
}  // namespace hm::ui

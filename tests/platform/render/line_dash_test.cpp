// The aim line drawn dashed: dashes of the set length along the path, round a bounce too, and
// a whole line when no dash is set.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/line_ribbon.hpp"

namespace hm {
namespace {

const Vector3 kCamera{0, 20, -5};

// Each drawn quad is two triangles; a dash of a straight line is one quad per stretch.
std::size_t Quads(const ProceduralMesh& mesh) { return mesh.triangles().size() / 6; }

// The total length of the path under drawn triangles, measured along the ribbon's centre.
float DrawnLength(const ProceduralMesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    float length = 0;
    for (std::size_t i = 0; i + 5 < t.size(); i += 6) {
        // Triangles (a, a+1, a+3), (a, a+3, a+2): the quad from point a/2 to point a/2 + 1.
        const int a = t[i];
        const Vector3 from = (v[a] + v[a + 1]) * 0.5f, to = (v[a + 2] + v[a + 3]) * 0.5f;
        length += Vector3::Distance(from, to);
    }
    return length;
}

TEST(LineDashes, AStraightLineIsCutIntoDashesOfTheSetLength) {
    LineStyle style;
    style.dashLength = 1;
    style.gapLength = 0.5f;
    const ProceduralMesh mesh = BuildLineRibbon({{0, 1, 0}, {0, 1, 9}}, style, kCamera);
    EXPECT_EQ(Quads(mesh), 6u) << "dashes start at 0, 1.5, 3, 4.5, 6 and 7.5";
    EXPECT_NEAR(DrawnLength(mesh), 6.0f, 1e-3f);
}

TEST(LineDashes, ADashRunsOnRoundABounce) {
    LineStyle style;
    style.dashLength = 1;
    style.gapLength = 1;
    // A path 4 long with its corner at 1.5: the dashes 0..1 and 2..3.
    const ProceduralMesh mesh = BuildLineRibbon({{0, 1, 0}, {0, 1, 1.5f}, {2.5f, 1, 1.5f}}, style, kCamera);
    EXPECT_NEAR(DrawnLength(mesh), 2.0f, 1e-3f) << "dashes 0..1 and 2..3 of a 4-long path";
    const ProceduralMesh corner = BuildLineRibbon({{0, 1, 0}, {0, 1, 0.5f}, {1.5f, 1, 0.5f}}, style, kCamera);
    EXPECT_NEAR(DrawnLength(corner), 1.0f, 1e-3f) << "the first dash bends at 0.5 and still measures 1";
}

TEST(LineDashes, WithoutADashOrAGapTheLineIsWhole) {
    for (float dash : {0.0f, 1.0f}) {
        LineStyle style;
        style.dashLength = dash;
        style.gapLength = 0;  // no gap: nothing to leave out
        const ProceduralMesh mesh = BuildLineRibbon({{0, 1, 0}, {0, 1, 4}, {3, 1, 4}}, style, kCamera);
        EXPECT_EQ(Quads(mesh), 2u) << "dash " << dash;
        EXPECT_NEAR(DrawnLength(mesh), 7.0f, 1e-3f);
    }
}

TEST(LineDashes, DashesFarShorterThanTheLineGrowSoTheMeshStaysSmall) {
    LineStyle style;
    style.dashLength = 1e-4f;
    style.gapLength = 1e-4f;
    const ProceduralMesh mesh = BuildLineRibbon({{0, 1, 0}, {0, 1, 100}}, style, kCamera);
    EXPECT_LE(mesh.vertexCount(), 2 * 4002);
    EXPECT_NEAR(DrawnLength(mesh), 50.0f, 0.1f) << "half of it drawn, as the dash and gap ask";
}

}  // namespace
}  // namespace hm

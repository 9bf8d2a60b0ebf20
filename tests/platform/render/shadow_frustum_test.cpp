// The sun's shadow map covers what the camera sees of the casters: every caster in view
// lands inside the map, the map shrinks to the casters when they are smaller than the
// view, and it stays put (to the texel) while the casters and the camera keep still.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/shadow_frustum.hpp"

namespace hm {
namespace {

// A camera high behind a small walled yard, looking down at it, as a level's camera does.
ShadowFrustumInput YardView() {
    ShadowFrustumInput in;
    in.cameraPosition = {0.5f, 9, -6.5f};
    in.cameraRotation = Quaternion::Euler(45, 0, 0);
    in.fieldOfView = 60;
    in.aspect = 540.0f / 960.0f;
    in.lightDirection = Vector3(0.35f, -1.0f, 0.45f).normalized();
    in.mapSize = 1024;
    in.casters.Add({-8, 0, 0});
    in.casters.Add({8, 3, 16});
    return in;
}

bool InsideMap(const Matrix4& m, Vector3 p) {
    const Vector3 c = m.MultiplyPoint(p);
    return std::fabs(c.x) <= 1 && std::fabs(c.y) <= 1 && c.z >= -1 && c.z <= 1;
}

// The world width of the map: the distance between two clip-space edges, taken in the world.
float MapWidth(const Matrix4& m) {
    const Matrix4 inverse = m.Inverse();
    return (inverse.MultiplyPoint({1, 0, 0}) - inverse.MultiplyPoint({-1, 0, 0})).magnitude();
}

TEST(ShadowFrustum, FitsTheCastersInViewAndCoversThemAll) {
    ShadowFrustumInput fitted = YardView();
    ShadowFrustumInput whole = YardView();
    whole.casters = {};
    const Matrix4 fittedMap = ShadowViewProjection(fitted);
    const Matrix4 wholeMap = ShadowViewProjection(whole);
    EXPECT_LT(MapWidth(fittedMap), 0.8f * MapWidth(wholeMap)) << "the same texels over a smaller area";
    for (int corner = 0; corner < 8; ++corner) {
        const WorldBounds& b = fitted.casters;
        const Vector3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y, (corner & 4) ? b.max.z : b.min.z);
        EXPECT_TRUE(InsideMap(fittedMap, p)) << "caster corner " << corner;
    }
    EXPECT_TRUE(InsideMap(fittedMap, {0, -0.5f, 6})) << "the ground under the casters receives their shadows";
}

TEST(ShadowFrustum, CastersLargerThanTheViewKeepTheViewsSize) {
    ShadowFrustumInput huge = YardView();
    huge.casters = {};
    huge.casters.Add({-500, -1, -500});
    huge.casters.Add({500, 50, 500});
    ShadowFrustumInput whole = YardView();
    whole.casters = {};
    EXPECT_NEAR(MapWidth(ShadowViewProjection(huge)), MapWidth(ShadowViewProjection(whole)), 1e-2f);
}

TEST(ShadowFrustum, ASmallCameraMoveShiftsTheMapByWholeTexels) {
    ShadowFrustumInput in = YardView();
    const Matrix4 a = ShadowViewProjection(in);
    in.cameraPosition.x += 0.013f;
    const Matrix4 b = ShadowViewProjection(in);
    const float texel = 2.0f / static_cast<float>(in.mapSize);  // in clip space
    const Vector3 probe{1, 0, 5};
    const Vector3 pa = a.MultiplyPoint(probe), pb = b.MultiplyPoint(probe);
    for (float shift : {pa.x - pb.x, pa.y - pb.y}) {
        const float inTexels = shift / texel;
        EXPECT_NEAR(inTexels, std::round(inTexels), 1e-2f) << "shadow edges would crawl";
    }
    EXPECT_NEAR(MapWidth(a), MapWidth(b), 1e-4f) << "the size holds while the casters keep still";
}

TEST(ShadowFrustum, WorldBoundsHoldTheMovedCornersOfAMeshBox) {
    WorldBounds local;
    local.Add({-0.5f, -0.5f, -0.5f});
    local.Add({0.5f, 0.5f, 0.5f});
    WorldBounds world;
    EXPECT_TRUE(world.empty);
    world.AddTransformed(local, Matrix4::TRS({10, 0, 0}, Quaternion::Euler(0, 45, 0), {2, 1, 1}));
    EXPECT_FALSE(world.empty);
    const float reach = 1.5f * std::sqrt(0.5f);  // a 2 x 1 footprint turned by 45 degrees
    EXPECT_GT(world.max.x, 10.5f);
    EXPECT_LT(world.min.x, 9.5f);
    EXPECT_NEAR(world.max.y, 0.5f, 1e-5f);
    EXPECT_NEAR(world.min.y, -0.5f, 1e-5f);
    EXPECT_NEAR(world.max.x - 10, reach, 1e-4f);
}

}  // namespace
}  // namespace hm

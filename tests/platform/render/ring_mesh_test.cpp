// The flat ring of the hearing range and the aim markers: between its radii, facing up, and
// empty rather than broken for radii that make no ring.
#include "platform/render/ring_mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hm {
namespace {

// Checks the geometry that BuildRing returns, with no scene or engine. Vertices are judged by
// their distance from the origin in the xz plane and triangles by the direction of their normals.
// Each segment brings two vertices and two triangles, so 16 segments give 32 vertices and 96
// indices.
TEST(RingMesh, LiesBetweenItsRadiiAndFacesUp) {
    const ProceduralMesh ring = BuildRing(0.4f, 0.5f, 16);
    ASSERT_EQ(ring.vertexCount(), 32);
    EXPECT_EQ(ring.triangles().size(), 16u * 6);
    for (const Vector3& v : ring.vertices()) {
        const float r = std::hypot(v.x, v.z);
        EXPECT_TRUE(std::fabs(r - 0.4f) < 1e-5f || std::fabs(r - 0.5f) < 1e-5f) << r;
        EXPECT_EQ(v.y, 0);
    }
    const auto& v = ring.vertices();
    const auto& t = ring.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // The cross product follows the index order, so its y sign shows the winding; swapping two
        // indices of a triangle would turn it negative.
        const Vector3 normal = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(normal.y, 0) << "triangle " << i / 3 << " faces down";
    }
}

TEST(RingMesh, RadiiThatMakeNoRingGiveAnEmptyMeshAndSwappedOnesAreTakenInOrder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float inner, outer;
        bool empty;
    };
    // Equal radii and NaN give no triangles. A negative radius alone does not empty the mesh,
    // whether it comes first or second.
    for (Case c : {Case{0.5f, 0.5f, true}, Case{0, 0, true}, Case{nan, 1, true}, Case{0.2f, -1, false},
                   Case{0.5f, 0.3f, false}, Case{0, 1, false}, Case{-2, 1, false}}) {
        const ProceduralMesh ring = BuildRing(c.inner, c.outer, 8);
        EXPECT_EQ(ring.triangles().empty(), c.empty) << c.inner << " .. " << c.outer;
    }
    EXPECT_EQ(BuildRing(0.4f, 0.5f, 1).vertexCount(), 6) << "at least three segments";
    // At two vertices per segment, 512 vertices are 256 segments, and the 6 above are three.
    EXPECT_EQ(BuildRing(0.4f, 0.5f, 100000).vertexCount(), 512) << "at most 256";
}

}  // namespace
}  // namespace hm

/*
 * Makes a flat ring of triangles for a node when it wakes. Awake feeds the component's fields to
 * BuildRing, keeps the result and passes the same shared pointer to the node's MeshFilter, if it
 * has one. Fields changed after that do not rebuild the mesh.
 */
#include "platform/render/ring_mesh.hpp"

#include <algorithm>
#include <cmath>

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace hm {

HM_REGISTER_COMPONENT(RingMesh)

ProceduralMesh BuildRing(float innerRadius, float outerRadius, int segments) {
    ProceduralMesh mesh("Ring");
    if (!std::isfinite(innerRadius) || !std::isfinite(outerRadius)) return mesh;
    // The radii may come in either order, and a negative one counts as 0: 0.5 and 0.4 give the
    // same ring as 0.4 and 0.5.
    const float inner = std::max(0.0f, std::min(innerRadius, outerRadius));
    const float outer = std::max(innerRadius, outerRadius);
    if (outer <= 0 || outer - inner <= 1e-6f) return mesh;
    const int n = std::clamp(segments, 3, 256);
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float x = std::sin(a), z = std::cos(a);
        vertices.push_back({x * inner, 0, z * inner});
        vertices.push_back({x * outer, 0, z * outer});
        normals.insert(normals.end(), 2, Vector3::up());
        // The last segment closes onto the first: with n = 32, i = 31 gives a0 = 62 and a1 = 0.
        const int a0 = 2 * i, a1 = 2 * ((i + 1) % n);
        // Clockwise seen from above, so the ring faces up.
        triangles.insert(triangles.end(), {a0, a0 + 1, a1 + 1, a0, a1 + 1, a1});
    }
    // Vertices go in first, because SetTriangles checks its indices against them.
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetTriangles(std::move(triangles));
    return mesh;
}

void RingMesh::Awake() {
    mesh_ = std::make_shared<ProceduralMesh>(BuildRing(innerRadius, outerRadius, segments));
    if (MeshFilter* filter = node().GetComponent<MeshFilter>()) filter->SetMesh(mesh_);
}

}  // namespace hm

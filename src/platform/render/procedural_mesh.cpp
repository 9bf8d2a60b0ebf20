/*
 * Edits a mesh's vertex, triangle, normal and colour lists and counts each change to them in one
 * version number. The bounding box is cached against that number, so the first query after a
 * change walks the vertices and later ones reuse the result. Triangle indices are checked against
 * the vertices held at that moment, so vertices go in first, then triangles, and normals are
 * worked out last.
 */
#include "platform/render/procedural_mesh.hpp"

#include "platform/core/log.hpp"

namespace hm {

const WorldBounds& ProceduralMesh::bounds() const {
    // The cached version starts at the largest 64-bit value and the mesh at 0, so the first call
    // fills the box.
    if (boundsVersion_ != version_) {
        bounds_ = {};
        for (const Vector3& v : vertices_) bounds_.Add(v);
        boundsVersion_ = version_;
    }
    return bounds_;
}

void ProceduralMesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
    colors_.clear();
    ++version_;
}

void ProceduralMesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    ++version_;
}

void ProceduralMesh::CopyVertices(const std::vector<Vector3>& vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    ++version_;
}

void ProceduralMesh::Reserve(std::size_t vertexCount, std::size_t indexCount) {
    vertices_.reserve(vertexCount);
    normals_.reserve(vertexCount);
    triangles_.reserve(indexCount);
}

bool ProceduralMesh::TrianglesFit(const std::vector<int>& triangles) {
    const int count = vertexCount();
    for (int index : triangles) {
        if (index < 0 || index >= count) {
            Log::Error("mesh \"" + name_ + "\": triangle index " + std::to_string(index) + " outside its " +
                       std::to_string(count) + " vertices; triangles left empty");
            // The previous triangles go as well, which is itself a change, so the version rises
            // although the new list was refused.
            triangles_.clear();
            ++version_;
            return false;
        }
    }
    return true;
}

void ProceduralMesh::SetTriangles(std::vector<int> triangles) {
    if (!TrianglesFit(triangles)) return;
    // Integer division drops an incomplete last triangle: 8 indices become 6.
    triangles.resize(triangles.size() / 3 * 3);
    triangles_ = std::move(triangles);
    ++version_;
}

void ProceduralMesh::CopyTriangles(const std::vector<int>& triangles) {
    if (!TrianglesFit(triangles)) return;
    triangles_.assign(triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(triangles.size() / 3 * 3));
    ++version_;
}

void ProceduralMesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    ++version_;
}

void ProceduralMesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    ++version_;
}

void ProceduralMesh::RecalculateNormals() {
    std::vector<Vector3>& sums = normals_;
    sums.assign(vertices_.size(), Vector3{});
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        auto a = static_cast<std::size_t>(triangles_[t]);
        auto b = static_cast<std::size_t>(triangles_[t + 1]);
        auto c = static_cast<std::size_t>(triangles_[t + 2]);
        // The cross product is as long as twice the triangle's area, so larger triangles pull a
        // shared vertex's normal harder.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& n : sums) n = n.normalized();
    ++version_;
}

}  // namespace hm

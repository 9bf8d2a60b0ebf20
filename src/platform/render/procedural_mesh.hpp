// ProceduralMesh: a triangle mesh that game code builds and rebuilds (the view cones every
// frame). Plain data; the renderer uploads it again whenever its version changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/shadow_frustum.hpp"

namespace hm {

class ProceduralMesh {
public:
    explicit ProceduralMesh(std::string name = "Mesh") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Empties vertices, triangles, normals and colours.
    void Clear();
    // Setting the vertices drops normals and colours of another length.
    void SetVertices(std::vector<Vector3> vertices);
    // Three indices per triangle; the front is the side Cross(b - a, c - a) points to (in this
    // left-handed world: clockwise seen from the front). Indices outside the
    // vertex list are refused (logged) and the triangles are left empty.
    void SetTriangles(std::vector<int> triangles);
    // The same two, copied from lists the caller keeps: a mesh rebuilt every frame (a view
    // cone) reuses its own storage and allocates nothing once it has grown large enough.
    void CopyVertices(const std::vector<Vector3>& vertices);
    void CopyTriangles(const std::vector<int>& triangles);
    // Makes room for that many vertices (and their normals) and triangle indices, so that
    // rebuilds up to that size allocate nothing.
    void Reserve(std::size_t vertexCount, std::size_t indexCount);
    void SetNormals(std::vector<Vector3> normals);
    // One colour per vertex, multiplied with the material's colour; empty: white.
    void SetColors(std::vector<Color> colors);
    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals
    // (written into the normals' own storage).
    void RecalculateNormals();

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Rises with every change.
    std::uint64_t version() const { return version_; }
    // The box around the vertices in the mesh's own space. The renderer asks for it every
    // frame, so it is worked out again only after the mesh changes.
    const WorldBounds& bounds() const;

private:
    // Whether every index names a vertex; if not, logs it and empties the triangles.
    bool TrianglesFit(const std::vector<int>& triangles);

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::uint64_t version_ = 0;
    mutable WorldBounds bounds_;
    mutable std::uint64_t boundsVersion_ = ~std::uint64_t{0};
};

}  // namespace hm

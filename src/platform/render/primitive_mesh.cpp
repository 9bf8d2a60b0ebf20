#include "platform/render/primitive_mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace hm {
namespace {

// Segments around the y axis and rings from pole to pole of each level of detail: the first
// is the full shape, each next one for a shape about half as many pixels across (its outline
// then stays within about a pixel of the round one).
struct Detail {
    int segments;
    int rings;  // even, so that a capsule splits them between its two halves
};
constexpr Detail kDetails[kPrimitiveDetails] = {{24, 16}, {16, 10}, {10, 6}, {6, 4}};

// Collects vertices and outward-facing triangles.
class MeshBuilder {
public:
    int Add(Vector3 position, Vector3 normal) {
        vertices_.push_back(position);
        normals_.push_back(normal);
        return static_cast<int>(vertices_.size()) - 1;
    }
    // Orders the corners so that the face points along the vertices' normals; slivers of no
    // area (the corners at a pole) are left out.
    void Triangle(int a, int b, int c) {
        const auto at = [this](int i) { return static_cast<std::size_t>(i); };
        // The cross product's direction shows which way the winding faces, and its length is twice
        // the area, so coinciding corners give nearly zero.
        Vector3 face = Vector3::Cross(vertices_[at(b)] - vertices_[at(a)], vertices_[at(c)] - vertices_[at(a)]);
        if (face.sqrMagnitude() < 1e-12f) return;
        Vector3 outward = normals_[at(a)] + normals_[at(b)] + normals_[at(c)];
        // Swapping two corners reverses the winding, which turns the face to the side of its
        // summed normals.
        if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
        triangles_.insert(triangles_.end(), {a, b, c});
    }
    // Splits along the diagonal from a to c, so the corners must go around the outline, in either
    // direction.
    void Quad(int a, int b, int c, int d) {  // corners in order around the quad
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the collected lists out, so a builder makes one mesh.
    ProceduralMesh Finish(std::string name) {
        ProceduralMesh mesh(std::move(name));
        mesh.SetVertices(std::move(vertices_));
        mesh.SetNormals(std::move(normals_));
        mesh.SetTriangles(std::move(triangles_));
        return mesh;
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<int> triangles_;
};

// The unit direction at polar angle theta (0 at +y) and azimuth phi (0 at +z, towards +x).
Vector3 SphereDirection(float theta, float phi) {
    return {std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
}

// Rows of vertices around the y axis joined into quads; each row is (centre height, theta).
void AddLatheRows(MeshBuilder& b, const std::vector<std::pair<float, float>>& rows, float radius, int segments) {
    std::vector<int> previous;
    for (auto [height, theta] : rows) {
        std::vector<int> row;
        for (int s = 0; s <= segments; ++s) {
            Vector3 n = SphereDirection(theta, 2 * kPi * static_cast<float>(s) / static_cast<float>(segments));
            row.push_back(b.Add(n * radius + Vector3(0, height, 0), n));
        }
        if (!previous.empty())
            for (std::size_t s = 0; s < static_cast<std::size_t>(segments); ++s)
                b.Quad(previous[s], row[s], row[s + 1], previous[s + 1]);
        previous = std::move(row);
    }
}

ProceduralMesh Box() {
    MeshBuilder b;
    const std::array<Vector3, 6> normals{Vector3::right(), Vector3::left(), Vector3::up(),
                                         Vector3::down(), Vector3::forward(), Vector3::back()};
    for (Vector3 n : normals) {
        // Two axes across the face.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        // u must not be parallel to n, or this product would be zero; hence the different axis for
        // the top and bottom faces.
        Vector3 v = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        // The Add calls may run in any order, but each returned index still reaches its own
        // corner.
        b.Quad(b.Add(c - u * 0.5f - v * 0.5f, n), b.Add(c + u * 0.5f - v * 0.5f, n), b.Add(c + u * 0.5f + v * 0.5f, n),
               b.Add(c - u * 0.5f + v * 0.5f, n));
    }
    return b.Finish("Box");
}

ProceduralMesh Sphere(Detail d) {
    MeshBuilder b;
    std::vector<std::pair<float, float>> rows;
    for (int r = 0; r <= d.rings; ++r) rows.emplace_back(0.0f, kPi * static_cast<float>(r) / static_cast<float>(d.rings));
    AddLatheRows(b, rows, 0.5f, d.segments);
    return b.Finish("Sphere");
}

ProceduralMesh Capsule(Detail d) {
    MeshBuilder b;
    std::vector<std::pair<float, float>> rows;
    const int half = d.rings / 2;
    const auto theta = [&](int r) { return kPi * static_cast<float>(r) / static_cast<float>(d.rings); };
    for (int r = 0; r <= half; ++r) rows.emplace_back(0.5f, theta(r));
    for (int r = half; r <= d.rings; ++r) rows.emplace_back(-0.5f, theta(r));
    AddLatheRows(b, rows, 0.5f, d.segments);
    return b.Finish("Capsule");
}

void AddCap(MeshBuilder& b, float height, Vector3 normal, int segments) {
    int centre = b.Add({0, height, 0}, normal);
    std::vector<int> rim;
    for (int s = 0; s <= segments; ++s) {
        float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        rim.push_back(b.Add({0.5f * std::sin(phi), height, 0.5f * std::cos(phi)}, normal));
    }
    for (std::size_t s = 0; s < static_cast<std::size_t>(segments); ++s) b.Triangle(centre, rim[s], rim[s + 1]);
}

ProceduralMesh Cylinder(Detail d) {
    MeshBuilder b;
    AddLatheRows(b, {{1.0f, kPi / 2}, {-1.0f, kPi / 2}}, 0.5f, d.segments);
    AddCap(b, 1, Vector3::up(), d.segments);
    AddCap(b, -1, Vector3::down(), d.segments);
    return b.Finish("Cylinder");
}

ProceduralMesh Plane() {
    MeshBuilder b;
    constexpr int kCells = 10;  // so that vertex lighting of large planes stays smooth
    std::vector<int> grid;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            grid.push_back(b.Add({static_cast<float>(x) - 5, 0, static_cast<float>(z) - 5}, Vector3::up()));
    // Vertices are stored row by row, 11 to a row: at(3, 2) is entry 25, the point (-2, 0, -3).
    auto at = [&](int x, int z) { return grid[static_cast<std::size_t>(z * (kCells + 1) + x)]; };
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    return b.Finish("Plane");
}

ProceduralMesh Quad() {
    MeshBuilder b;
    Vector3 n = Vector3::back();
    b.Quad(b.Add({-0.5f, -0.5f, 0}, n), b.Add({0.5f, -0.5f, 0}, n), b.Add({0.5f, 0.5f, 0}, n), b.Add({-0.5f, 0.5f, 0}, n));
    return b.Finish("Quad");
}

}  // namespace

ProceduralMesh BuildPrimitiveMesh(PrimitiveType type, int detail) {
    const Detail d = kDetails[std::clamp(detail, 0, kPrimitiveDetails - 1)];
    switch (type) {
        case PrimitiveType::Box: return Box();
        case PrimitiveType::Sphere: return Sphere(d);
        case PrimitiveType::Capsule: return Capsule(d);
        case PrimitiveType::Cylinder: return Cylinder(d);
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
        case PrimitiveType::None: break;
    }
    return ProceduralMesh("None");
}

namespace {

constexpr std::size_t kShapes = 7;  // PrimitiveType's values, None last

using DetailLevels = std::array<ProceduralMesh, kPrimitiveDetails>;

DetailLevels BuildDetailLevels(PrimitiveType type) {
    const bool round = type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder;
    DetailLevels levels;
    for (int d = 0; d < kPrimitiveDetails; ++d) levels[static_cast<std::size_t>(d)] = BuildPrimitiveMesh(type, round ? d : 0);
    return levels;
}

}  // namespace

const ProceduralMesh& PrimitiveMesh(PrimitiveType type, int detail) {
    static const std::array<DetailLevels, kShapes> meshes{
        BuildDetailLevels(PrimitiveType::Box),      BuildDetailLevels(PrimitiveType::Sphere),
        BuildDetailLevels(PrimitiveType::Capsule),  BuildDetailLevels(PrimitiveType::Cylinder),
        BuildDetailLevels(PrimitiveType::Plane),    BuildDetailLevels(PrimitiveType::Quad),
        BuildDetailLevels(PrimitiveType::None)};
    const auto index = static_cast<std::size_t>(type);
    const DetailLevels& levels = index < meshes.size() ? meshes[index] : meshes.back();
    return levels[static_cast<std::size_t>(std::clamp(detail, 0, kPrimitiveDetails - 1))];
}

bool HasDetailLevels(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder;
}

int PrimitiveDetailFor(float pixelsAcross) {
    // Each level serves shapes down to about half the size of the one before.
    if (pixelsAcross >= 96) return 0;
    if (pixelsAcross >= 40) return 1;
    if (pixelsAcross >= 16) return 2;
    return 3;
}

}  // namespace hm

#include "platform/render/line_ribbon.hpp"

#include <algorithm>
#include <cmath>

namespace hm {
namespace {

// The points without repeats (a zero-length segment has no direction).
std::vector<Vector3> DistinctPoints(const std::vector<Vector3>& points) {
    // Each point is compared with the last one kept, not the last one read, so a run of tiny steps
    // still yields a point once it has moved more than 1e-6 units.
    std::vector<Vector3> out;
    for (Vector3 p : points)
        if (out.empty() || (p - out.back()).sqrMagnitude() > 1e-12f) out.push_back(p);
    return out;
}

// The sideways offset at point i for a half-width: across the path and the view direction,
// lengthened at a corner so each segment keeps its full width (capped for hairpin turns).
Vector3 SideOffset(const std::vector<Vector3>& p, std::size_t i, float halfWidth, Vector3 camera) {
    // Needs at least two distinct points. At either end one of the two directions stays zero, so
    // the tangent is that of the single segment there.
    const std::size_t last = p.size() - 1;
    Vector3 in = i > 0 ? (p[i] - p[i - 1]).normalized() : Vector3{};
    Vector3 out = i < last ? (p[i + 1] - p[i]).normalized() : Vector3{};
    Vector3 tangent = (in + out).normalized();
    if (tangent.sqrMagnitude() < 0.5f) tangent = i < last ? out : in;  // a turn straight back
    Vector3 toCamera = (camera - p[i]).normalized();
    Vector3 side = Vector3::Cross(tangent, toCamera).normalized();
    // A line running straight at the camera has no sideways direction from the cross product, so
    // world up takes the camera's place.
    if (side.sqrMagnitude() < 0.5f) side = Vector3::Cross(tangent, Vector3::up()).normalized();
    float miter = 1;
    if (i > 0 && i < last) {
        // The tangent lies halfway through the turn, so this is the cosine of half the angle. A 90
        // degree corner gives 0.707 and a factor of 1.41; the floor of 0.25 limits the factor to
        // 4.
        float cosHalf = std::max(Vector3::Dot(tangent, out), 0.25f);
        miter = 1 / cosHalf;
    }
    return side * (halfWidth * miter);
}

// At most this many dashes: a dash far shorter than a long line would make a mesh of
// millions of points, so the dashes grow instead.
constexpr float kMostDashes = 2000;

bool Dashed(const LineStyle& style) { return style.dashLength > 0 && style.gapLength > 0; }

// The points with one more at each end of every dash (the path's shape is unchanged).
std::vector<Vector3> WithDashEnds(const std::vector<Vector3>& p, float total, float dash, float gap) {
    const float period = std::max(dash + gap, total / kMostDashes);
    const float on = period * dash / (dash + gap);
    std::vector<Vector3> out{p[0]};
    float start = 0;  // distance along the path at p[i - 1]
    for (std::size_t i = 1; i < p.size(); ++i) {
        const float length = Vector3::Distance(p[i], p[i - 1]);
        for (float k = std::floor(start / period); k * period < start + length; k += 1) {
            for (float boundary : {k * period, k * period + on})
                if (boundary > start && boundary < start + length)
                    out.push_back(Vector3::Lerp(p[i - 1], p[i], (boundary - start) / length));
        }
        out.push_back(p[i]);
        start += length;
    }
    return out;
}

// Whether the stretch between two distances along the path lies inside a dash.
bool InDash(float from, float to, const LineStyle& style, float total) {
    if (!Dashed(style)) return true;
    const float period = std::max(style.dashLength + style.gapLength, total / kMostDashes);
    const float on = period * style.dashLength / (style.dashLength + style.gapLength);
    return std::fmod((from + to) * 0.5f, period) < on;
}

}  // namespace

ProceduralMesh BuildLineRibbon(const std::vector<Vector3>& worldPoints, const LineStyle& style, Vector3 cameraPosition) {
    ProceduralMesh mesh("Line");
    std::vector<Vector3> p = DistinctPoints(worldPoints);
    if (p.size() < 2) return mesh;

    std::vector<float> along(p.size(), 0);
    for (std::size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + Vector3::Distance(p[i], p[i - 1]);
    float total = along.back();
    if (Dashed(style)) {
        p = DistinctPoints(WithDashEnds(p, total, style.dashLength, style.gapLength));
        along.assign(p.size(), 0);
        for (std::size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + Vector3::Distance(p[i], p[i - 1]);
        total = along.back();
    }

    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int> triangles;
    for (std::size_t i = 0; i < p.size(); ++i) {
        float t = along[i] / total;
        float width = style.startWidth + (style.endWidth - style.startWidth) * t;
        Vector3 side = SideOffset(p, i, width * 0.5f, cameraPosition);
        Color c = Color::Lerp(style.startColor, style.endColor, t);
        vertices.push_back(p[i] - side);
        vertices.push_back(p[i] + side);
        colors.insert(colors.end(), {c, c});
        if (i == 0 || !InDash(along[i - 1], along[i], style, total)) continue;
        int a = static_cast<int>(2 * (i - 1));
        triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(triangles));
    return mesh;
}

ProceduralMesh BuildBillboards(const std::vector<Vector3>& centres, const std::vector<float>& sizes,
                               const std::vector<Color>& colors, Vector3 cameraRight, Vector3 cameraUp) {
    ProceduralMesh mesh("Billboards");
    std::vector<Vector3> vertices;
    std::vector<Color> vertexColors;
    std::vector<int> triangles;
    // Lists of unequal length are cut to the shortest.
    const std::size_t n = std::min({centres.size(), sizes.size(), colors.size()});
    vertices.reserve(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 r = cameraRight * (sizes[i] * 0.5f), u = cameraUp * (sizes[i] * 0.5f);
        int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {centres[i] - r - u, centres[i] + r - u, centres[i] + r + u, centres[i] - r + u});
        vertexColors.insert(vertexColors.end(), 4, colors[i]);
        // Corners run bottom left, bottom right, top right, top left, and both triangles share the
        // diagonal from the first to the third. The second square has base 4: (4, 5, 6) and (4, 6,
        // 7).
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetColors(std::move(vertexColors));
    mesh.SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace hm

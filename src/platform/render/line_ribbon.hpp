// The geometry of a drawn line: a flat ribbon along the points, as wide as the line at each
// point and turned to face the camera, with mitred corners so a bounce keeps its width.
#pragma once

#include <vector>

#include "platform/render/procedural_mesh.hpp"

namespace hm {

struct LineStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
};

// Two vertices per point (left, then right of the path seen from the camera) with colours;
// empty for fewer than two distinct points. Width and colour run along the path's length.
ProceduralMesh BuildLineRibbon(const std::vector<Vector3>& worldPoints, const LineStyle& style, Vector3 cameraPosition);

// Camera-facing squares, one per centre, `size` wide, each with its own colour.
ProceduralMesh BuildBillboards(const std::vector<Vector3>& centres, const std::vector<float>& sizes,
                               const std::vector<Color>& colors, Vector3 cameraRight, Vector3 cameraUp);

}  // namespace hm

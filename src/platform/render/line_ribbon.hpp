// The geometry of a drawn line: a flat ribbon along the points, as wide as the line at each
// point and turned to face the camera, with mitred corners so a bounce keeps its width. A
// dashed line leaves out the gaps between its dashes, measured along the path from its start.
#pragma once

#include <vector>

#include "platform/render/procedural_mesh.hpp"

namespace hm {

struct LineStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    float dashLength = 0;  // world units of each dash; 0 draws the line whole
    float gapLength = 0;   // world units between dashes
};

// Two vertices per point (left, then right of the path seen from the camera) with colours;
// empty for fewer than two distinct points. Width and colour run along the path's length. A
// dashed line gets a point at each end of each dash, so the dashes keep their length round a
// bounce.
ProceduralMesh BuildLineRibbon(const std::vector<Vector3>& worldPoints, const LineStyle& style, Vector3 cameraPosition);

// Camera-facing squares, one per centre, `size` wide, each with its own colour.
ProceduralMesh BuildBillboards(const std::vector<Vector3>& centres, const std::vector<float>& sizes,
                               const std::vector<Color>& colors, Vector3 cameraRight, Vector3 cameraUp);

}  // namespace hm

// The built-in shapes as triangle meshes with normals (see PrimitiveType for their sizes).
// Every triangle faces outwards: Cross(b - a, c - a) points away from the shape.
#pragma once

#include "platform/render/mesh_renderer.hpp"
#include "platform/render/procedural_mesh.hpp"

namespace hm {

// The round shapes (sphere, capsule, cylinder) come in levels of detail: 0 is the full shape
// (a sphere of 720 triangles), each next level has fewer; a far guard's head needs few.
constexpr int kPrimitiveDetails = 4;

// A new mesh of the shape at that level of detail; an empty one for PrimitiveType::None.
ProceduralMesh BuildPrimitiveMesh(PrimitiveType type, int detail = 0);
// One shared mesh per shape and level, built on first use (flat shapes have one level).
const ProceduralMesh& PrimitiveMesh(PrimitiveType type, int detail = 0);
// Whether the shape's levels differ.
bool HasDetailLevels(PrimitiveType type);
// The level for a shape this many pixels across on screen: its outline stays within about a
// pixel of the full shape's.
int PrimitiveDetailFor(float pixelsAcross);

}  // namespace hm

// The built-in shapes as triangle meshes with normals (see PrimitiveType for their sizes).
// Every triangle faces outwards: Cross(b - a, c - a) points away from the shape.
#pragma once

#include "platform/render/mesh_renderer.hpp"
#include "platform/render/procedural_mesh.hpp"

namespace hm {

// A new mesh of the shape; an empty one for PrimitiveType::None.
ProceduralMesh BuildPrimitiveMesh(PrimitiveType type);
// One shared mesh per shape, built on first use.
const ProceduralMesh& PrimitiveMesh(PrimitiveType type);

}  // namespace hm

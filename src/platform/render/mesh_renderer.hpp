// MeshFilter holds the shape a MeshRenderer draws: a built-in primitive, or a procedural
// mesh that game code builds (the view cones). MeshRenderer draws it with its materials.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/material.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/renderer.hpp"

namespace hm {

// Unit-sized shapes centred on the node: a 1×1×1 box, a sphere of diameter 1, a capsule 2 high
// and 1 wide along y, a cylinder 2 high and 1 wide along y, a 10×10 plane facing up, a 1×1 quad
// facing back (−z, towards a camera that looks along +z).
enum class PrimitiveType : int { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Quad = 5, None = 6 };

class MeshFilter : public Component {
    HM_COMPONENT(MeshFilter)
public:
    PrimitiveType primitive = PrimitiveType::Box;

    void Fields(FieldVisitor& f) override { f("primitive", primitive); }

    // A procedural mesh replaces the primitive while it is set (null gives the primitive back).
    void SetMesh(std::shared_ptr<ProceduralMesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<ProceduralMesh>& mesh() const { return mesh_; }

private:
    std::shared_ptr<ProceduralMesh> mesh_;
};

class MeshRenderer : public Renderer {
    HM_COMPONENT(MeshRenderer)
public:
    // Drawn one over the other in order; the first is the main material. None: plain white.
    std::vector<Ref<Material>> materials;

    void Fields(FieldVisitor& f) override {
        f("materials", materials);
        f("castShadows", castShadows);
        f("receiveShadows", receiveShadows);
    }

    Material* material() const { return materials.empty() ? nullptr : materials.front().Get(); }
    void SetMaterial(Material* m) { materials.assign(1, Ref<Material>(m)); }
    void SetMaterials(std::vector<Ref<Material>> list) { materials = std::move(list); }
};

}  // namespace hm

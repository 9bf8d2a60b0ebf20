// RingMesh: gives the MeshFilter on its node a flat ring lying in the node's x-z plane, between
// two radii (an outline where a filled disc would hide the ground: the hearing range, the aim
// preview's markers). Built once when the node wakes; the node's scale sizes it like any mesh.
#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/render/procedural_mesh.hpp"

namespace hm {

class RingMesh : public Component {
    HM_COMPONENT(RingMesh)
public:
    float innerRadius = 0.4f;  // local units; 0 gives a disc
    float outerRadius = 0.5f;
    int segments = 32;         // around; kept within [3, 256]

    void Fields(FieldVisitor& f) override {
        f("innerRadius", innerRadius);
        f("outerRadius", outerRadius);
        f("segments", segments);
    }

    void Awake() override;
    const std::shared_ptr<ProceduralMesh>& mesh() const { return mesh_; }

private:
    std::shared_ptr<ProceduralMesh> mesh_;
};

// The ring's triangles, facing up (+y); a ring with no width, or radii that are not finite
// numbers, is empty.
ProceduralMesh BuildRing(float innerRadius, float outerRadius, int segments);

}  // namespace hm

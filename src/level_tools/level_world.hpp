// LevelWorld: the still geometry of a level that has not started — its props' colliders as
// plain shapes — and the few questions the checker asks of it: what wall a point stands in,
// whether ground lies below a point, whether walls close a point in, and (as the aim preview's
// AimQueries) where a shot would fly. Guards, players and bystanders are left out: they move,
// and the checker asks about the world they move in.
//
// The physics world exists only once a level runs, so the checker cannot ask it; these
// answers come from the colliders' exact shapes (ShapeGeometry), as the physics queries do.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/shape_geometry.hpp"
#include "projectile/aim_queries.hpp"

namespace hm {

class Collider;
class Scene;

class LevelWorld : public AimQueries {
public:
    explicit LevelWorld(const Scene& scene);

    // The height bullets fly at, near enough for the checks: a standing person's head.
    static constexpr float kBulletHeight = 1.7f;

    // A collider of `mask` whose solid shape lies within `reach` of the point, or none.
    const Collider* SolidNear(Vector3 point, float reach, LayerMask mask) const;
    // The first collider of `mask` a sphere of `radius` meets along the segment, or none.
    const Collider* FirstAlong(Vector3 from, Vector3 to, float radius, LayerMask mask) const;
    // Whether a Ground collider lies under the point (within `depth` below it).
    bool GroundBelow(Vector3 point, float depth) const;
    // Whether walls of `mask` close the point in at its height: a body of `radius` cannot get
    // `distance` away from it (horizontally) without passing through one.
    bool ClosedIn(Vector3 point, float radius, float distance, LayerMask mask) const;

    std::optional<AimHit> SphereCast(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                                     LayerMask mask) const override;
    bool OverlapAny(Vector3 center, float radius, LayerMask mask) const override;

    // The layers of walls and cover (Obstacle) and of mirrors (Reflective).
    static LayerMask Walls();
    static LayerMask Mirrors();

private:
    struct Solid {
        const Collider* collider;
        ShapeGeometry shape;
        LayerMask layer;
        Vector3 min, max;  // the shape's bounds
    };
    std::vector<Solid> solids_;
};

}  // namespace hm

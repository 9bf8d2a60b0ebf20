// AimQueries: the two questions the aim preview asks the world — where does a sphere swept
// along a line first touch a surface of some layers, and does a sphere touch any of them.
// The preview's shapes are built against this interface; the game answers it from the
// scene's physics world (PhysicsAimQueries), and geometry tests answer it from plain planes.
#pragma once

#include <optional>

#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"

namespace hm {

class Scene;

// Where a swept sphere touched a surface.
struct AimHit {
    Vector3 point;   // on the touched collider's surface
    Vector3 normal;  // the surface normal there
};

class AimQueries {
public:
    virtual ~AimQueries() = default;
    // The first surface of `mask` a sphere of `radius` meets when swept from `origin` along the
    // unit `direction` for up to `maxDistance`; surfaces the sphere already overlaps at its
    // origin are not reported.
    virtual std::optional<AimHit> SphereCast(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                                             LayerMask mask) const = 0;
    // Whether any collider of `mask` intersects the sphere.
    virtual bool OverlapAny(Vector3 center, float radius, LayerMask mask) const = 0;
};

// The answers of a scene's physics world.
class PhysicsAimQueries : public AimQueries {
public:
    explicit PhysicsAimQueries(Scene& scene) : scene_(scene) {}
    std::optional<AimHit> SphereCast(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                                     LayerMask mask) const override;
    bool OverlapAny(Vector3 center, float radius, LayerMask mask) const override;

private:
    Scene& scene_;
};

}  // namespace hm

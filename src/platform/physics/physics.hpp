// Physics: the scene queries game code asks, each against one scene's colliders.
//
// Rules shared by every query:
// - Only enabled colliders on active nodes take part, and only those whose node's layer is in
//   the mask (a 32-bit set of layers, see layers.hpp).
// - Queries see triggers as well as solid colliders (use the mask to leave them out).
// - Shapes are exact: a hit point lies on the collider's surface.
// - A ray that starts inside (or on) a collider does not report it; a sphere cast does not
//   report colliders the sphere already overlaps at its origin.
// - Queries see colliders where their nodes stand now, even between physics steps.
// - Pointers in results stay valid until the end of the current frame phase.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ray.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace hm {

class Camera;
class Collider;
class Scene;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr LayerMask kDefaultRaycastLayers = ~Layers::Bit(2);

    // The nearest collider a ray from `origin` along `direction` (normalized here) enters
    // within maxDistance (kInfinity: no limit).
    static bool Raycast(Scene& scene, Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                        RaycastHit& hit);
    static bool Raycast(Scene& scene, Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask);
    static bool Raycast(Scene& scene, const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit);
    // The ray from the camera through a screen point (pixels from the bottom left), against the
    // camera's scene.
    static bool RaycastFromCamera(const Camera& camera, Vector2 screenPoint, float maxDistance, LayerMask mask,
                                  RaycastHit& hit);

    // The first collider a sphere of `radius` touches when moved from `origin` along
    // `direction` up to maxDistance: hit.point is the contact point on that collider's surface,
    // hit.normal its surface normal there and hit.distance how far the centre moved.
    static bool SphereCast(Scene& scene, Vector3 origin, float radius, Vector3 direction, float maxDistance,
                           LayerMask mask, RaycastHit& hit);

    // The colliders that touch or overlap the sphere, nearest first: by the distance from the
    // centre to each collider (0 for those containing the centre), then in the order the
    // colliders were enabled.
    static std::vector<Collider*> OverlapSphere(Scene& scene, Vector3 center, float radius, LayerMask mask);
    // The same into a list the caller keeps (no allocation once it is large enough).
    static int OverlapSphere(Scene& scene, Vector3 center, float radius, LayerMask mask,
                             std::vector<Collider*>& results);
    // Whether any collider touches or overlaps the sphere.
    static bool CheckSphere(Scene& scene, Vector3 center, float radius, LayerMask mask);

    // Brings the scene's colliders up to date with their nodes (queries do it themselves).
    static void SyncTransforms(Scene& scene);
};

}  // namespace hm

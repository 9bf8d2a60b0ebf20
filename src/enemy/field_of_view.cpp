/*
 * Finds targets inside a view cone and, on a separate path, builds the fan mesh that shows the
 * cone. Awake creates the mesh and starts a repeating search, which filters an overlap sphere by
 * angle and line of sight, then hands the surviving nodes to the subscribers. LateUpdate redraws
 * the mesh when something shows it. Drawing never touches the target list, so skipping it leaves
 * detection unchanged. Both paths take their geometry queries through SightQueries, with the
 * scene's physics as the default.
 */
#include "enemy/field_of_view.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/frame_paths.hpp"
#include "platform/core/routines.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/render_settings.hpp"

namespace hm {

HM_REGISTER_COMPONENT(FieldOfView)

void FieldOfView::Fields(FieldVisitor& f) {
    f("viewRadius", viewRadius);
    f("viewAngle", viewAngle);
    f("targetMask", targetMask);
    f("obstacleMask", obstacleMask);
    f("visibleTargets", visibleTargets);
    f("meshResolution", meshResolution);
    f("edgeResolveIterations", edgeResolveIterations);
    f("edgeDstThreshold", edgeDstThreshold);
    f("deltayToLookForTarget", deltayToLookForTarget);
    f("maskCutawayDst", maskCutawayDst);
    f("viewMeshFilter", viewMeshFilter);
    f("disableDetection", disableDetection);
}

void FieldOfView::Awake() {
    viewMesh_ = std::make_shared<ProceduralMesh>("View Mesh");
    if (MeshFilter* filter = viewMeshFilter.Get()) filter->SetMesh(viewMesh_);
    Routines::Every(*this, deltayToLookForTarget, [this] { FindVisibleTargets(); });
    // Replaces whatever value the field held before, so one ray a degree applies from here on.
    meshResolution = 1;
}

void FieldOfView::LateUpdate() {
    if (ViewMeshShown()) DrawFieldOfView();
}

bool FieldOfView::ViewMeshShown() const {
    // Without the lean frame paths the mesh is rebuilt every frame, whether or not a renderer
    // shows it.
    if (!FramePaths::lean()) return true;
    if (!RenderSettings::framesDrawn()) return false;
    const MeshFilter* filter = viewMeshFilter.Get();
    if (!filter) return false;
    const MeshRenderer* renderer = filter->node().GetComponent<MeshRenderer>();
    return renderer && renderer->isVisible();
}

ViewConeShape FieldOfView::Shape() const {
    ViewConeShape cone;
    cone.origin = node().position();
    // Only the yaw is taken, so pitch or roll of the node does not tilt the traced fan.
    cone.yaw = node().eulerAngles().y;
    cone.viewRadius = viewRadius;
    cone.viewAngle = viewAngle;
    cone.meshResolution = meshResolution;
    cone.edgeResolveIterations = edgeResolveIterations;
    cone.edgeDstThreshold = edgeDstThreshold;
    cone.obstacleMask = obstacleMask;
    return cone;
}

Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    // With the node at yaw 30, a local angle of 45 gives world yaw 75.
    return DirFromYaw(angleIsGlobal ? angleInDegrees : angleInDegrees + node().eulerAngles().y);
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
    return hm::ViewCast(PhysicsSightQueries(scene()), Shape(), globalAngle);
}

EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const {
    return hm::FindEdge(PhysicsSightQueries(scene()), Shape(), minViewCast, maxViewCast);
}

void FieldOfView::FindVisibleTargets() { FindVisibleTargets(PhysicsSightQueries(scene())); }

void FieldOfView::FindVisibleTargets(const SightQueries& sight) {
    // Returning before the clear leaves the previous search's targets in the list.
    if (disableDetection) return;
    visibleTargets.clear();
    const Vector3 from = node().position();
    const Vector3 forward = node().forward();
    sight.OverlapSphere(from, viewRadius, targetMask, found_);
    for (Node* target : found_) {
        const Vector3 to = target->position() - from;
        const Vector3 dir = to.normalized();
        // Half the opening lies on each side: a viewAngle of 90 accepts targets less than 45
        // degrees off the forward axis, height difference included.
        if (!(Vector3::Angle(forward, dir) < viewAngle / 2)) continue;
        const float dst = to.magnitude();
        SightHit hit;
        // The ray ends at the target's position, so an obstacle behind the target does not hide
        // it.
        if (sight.Raycast(from, dir, dst, obstacleMask, hit)) continue;
        if (target == &node()) continue;
        visibleTargets.emplace_back(target);
    }
    if (callBackWhenTargetFound.HasSubscribers() && !visibleTargets.empty()) callBackWhenTargetFound(visibleTargets);
}

void FieldOfView::DrawFieldOfView() { DrawFieldOfView(PhysicsSightQueries(scene())); }

void FieldOfView::DrawFieldOfView(const SightQueries& sight) {
    const ViewConeShape cone = Shape();
    // Room for the most a fan of this many rays can hold (two edge points between every two
    // rays), so that no rebuild of this cone allocates.
    const int steps = ViewSteps(cone.viewAngle, cone.meshResolution);
    if (steps != reservedSteps_) {
        // A fan of 90 steps has 91 rays and up to 180 edge points, 271 in all; the apex makes 272
        // vertices.
        const std::size_t points = static_cast<std::size_t>(steps) * 3 + 1;
        outline_.reserve(points);
        vertices_.reserve(points + 1);
        triangles_.reserve(points * 3);
        if (viewMesh_) viewMesh_->Reserve(points + 1, points * 3);
        reservedSteps_ = steps;
    }
    lastRayCount_ = TraceViewOutline(sight, cone, outline_);
    const Node& self = node();
    vertices_.clear();
    vertices_.push_back(Vector3{});
    // The shift is added in local space and skips the apex, which stays at the node's origin.
    for (const Vector3& point : outline_) vertices_.push_back(self.InverseTransformPoint(point) + Vector3{0, 0, maskCutawayDst});
    triangles_.clear();
    // Written as k + 1 < size because size() - 1 would wrap around on an empty outline. Three
    // outline points give the triangles 0,1,2 and 0,2,3.
    for (std::size_t k = 0; k + 1 < outline_.size(); ++k) {
        triangles_.push_back(0);
        triangles_.push_back(static_cast<int>(k + 1));
        triangles_.push_back(static_cast<int>(k + 2));
    }
    // Before Awake there is no mesh to fill, though the outline and ray count are already updated.
    if (!viewMesh_) return;
    viewMesh_->Clear();
    viewMesh_->CopyVertices(vertices_);
    viewMesh_->CopyTriangles(triangles_);
    viewMesh_->RecalculateNormals();
}

}  // namespace hm

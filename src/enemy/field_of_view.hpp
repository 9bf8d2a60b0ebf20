// FieldOfView: an enemy's eyes, a horizontal cone on a node under the enemy. Every
// deltayToLookForTarget seconds of scaled time (the first time one period after creation) it
// searches the cone for targets that no obstacle hides and reports them; after every frame's
// animation pass it rebuilds the fan-shaped mesh that shows the cone, cut off where walls
// block the view.
//
// The mesh is only ever looked at: perception is the search alone. So it is traced only when
// a window draws the frames and the cone's renderer is showing (never headless, never in the
// level solver), unless the old frame paths are asked for.
//
// The geometry lives in view_cone.hpp, against SightQueries; this component gives it the
// node's pose and writes the result. The mesh is rebuilt into lists the component keeps, so a
// warm cone allocates nothing per frame.
#pragma once

#include <memory>
#include <vector>

#include "enemy/view_cone.hpp"
#include "platform/core/component.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/node.hpp"

namespace hm {

class MeshFilter;
class ProceduralMesh;

class FieldOfView : public Component {
    HM_COMPONENT(FieldOfView)
public:
    using TargetsCallback = Delegate<const std::vector<Ref<Node>>&>;

    float viewRadius = 0;                 // reach; grown by the perception while searching
    float viewAngle = 0;                  // full opening, degrees, around the node's forward axis
    LayerMask targetMask = 0;             // layers searched (the player's and the ragdolls')
    LayerMask obstacleMask = 0;           // layers that block sight
    std::vector<Ref<Node>> visibleTargets;  // the last search's result
    float meshResolution = 1;             // rays a degree; set to 1 at creation
    int edgeResolveIterations = 0;        // bisection steps to locate an edge between two rays
    float edgeDstThreshold = 0;           // hit distances further apart see different surfaces
    float deltayToLookForTarget = 0.2f;   // seconds between searches
    float maskCutawayDst = 0.1f;          // outer vertices pushed forward along the local z axis
    Ref<MeshFilter> viewMeshFilter;       // receives the view mesh
    TargetsCallback callBackWhenTargetFound;  // after a search that found something
    bool disableDetection = false;        // searches do nothing

    void Fields(FieldVisitor& f) override;

    void Awake() override;
    void LateUpdate() override;

    // One search against the scene's physics world, or against `sight`.
    void FindVisibleTargets();
    void FindVisibleTargets(const SightQueries& sight);
    // Rebuilds the view mesh against the scene's physics world, or against `sight`.
    void DrawFieldOfView();
    void DrawFieldOfView(const SightQueries& sight);

    ViewCastInfo ViewCast(float globalAngle) const;
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
    // The horizontal unit vector of the yaw `angleInDegrees`, taken as world yaw when
    // `angleIsGlobal`, else added to the node's world yaw.
    Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    void DisableDetection() { disableDetection = true; }

    // Whether anything draws the view mesh this frame.
    bool ViewMeshShown() const;
    // The cone as the node stands now.
    ViewConeShape Shape() const;
    const std::shared_ptr<ProceduralMesh>& viewMesh() const { return viewMesh_; }
    // Rays the last mesh rebuild cast.
    int lastRayCount() const { return lastRayCount_; }

private:
    std::shared_ptr<ProceduralMesh> viewMesh_;
    // Reused every search and every rebuild.
    std::vector<Node*> found_;
    std::vector<Vector3> outline_;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    int lastRayCount_ = 0;
    int reservedSteps_ = -1;  // the fan size the lists have room for
};

}  // namespace hm

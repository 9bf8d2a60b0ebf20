// PlayerAimTrajectory: the aim preview, drawn from the weapon's shoot point into a line
// renderer while the player aims. Its points are more than a picture: on release the player
// copies them and the bullet flies exactly through them, so the preview is the path.
//
// Three shapes, chosen by `type`:
//   Linear      one straight segment, ended at the first thing of `hittable` it would touch;
//   Curved      a quadratic Bezier arc bending left or right, cut at the first sampled point
//               that touches an `obstacle` or `reflective` surface;
//   Reflective  straight segments that bounce off `reflective` surfaces and end at an
//               `obstacle` (checked first, over the whole segment) or in open space.
// The aim direction is the world-space (horizontal, 0, vertical) of the joystick, normalized:
// joystick right is world +X, joystick up is world +Z.
//
// The bounce cap. Two facing mirrors hit square-on would bounce the chain for ever, so a chain
// makes at most kMaxReflectiveBounces bounces. The segment that meets a mirror once the cap is
// used up ends the chain at its contact point, as if that mirror were an obstacle: the last
// point always lies on a surface the bullet can reach, never past a wall, and a chain holds at
// most kMaxReflectiveBounces + 2 points (the shoot point, one per bounce, the end).
//
// A settings asset shared by every level; it holds no per-frame state beyond `type`, the curve
// direction and the two references Init gives it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "level/game_enums.hpp"
#include "platform/assets/asset.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"
#include "projectile/aim_queries.hpp"

namespace hm {

class LineRenderer;

// The arc of the curved shape.
struct CurveTrajectorySettigns {
    TrajectoryCurveDirection direction = TrajectoryCurveDirection::Left;  // side the arc bends to
    float amount = 0;            // world units: sideways offset of the arc's end point
    int vertexCount = 0;         // points sampled along the arc before any cut
    float TrajectoryLength = 0;  // world units: the arc's straight reach along the aim
    float curvePoint = 0;        // world units: how far back from the reach point the control point sits

    void Fields(FieldVisitor& f) {
        f("direction", direction);
        f("amount", amount);
        f("vertexCount", vertexCount);
        f("TrajectoryLength", TrajectoryLength);
        f("curvePoint", curvePoint);
    }

    // The unit vector the arc bends towards, for a horizontal unit aim `aim`.
    Vector3 SideVector(Vector3 aim) const;
};

class PlayerAimTrajectory : public Asset {
    HM_ASSET(PlayerAimTrajectory)
public:
    // Bounces a reflective chain may make; see the header comment.
    static constexpr int kMaxReflectiveBounces = 16;
    // The arc is sampled anew every frame while aiming: a file asking for more points than
    // this (a slip of the keyboard) would stall the game, so it is refused.
    static constexpr int kMaxCurveVertices = 4096;

    TrajectoryType type = TrajectoryType::Linear;
    float TrajectoryLength = 0;  // world units: the linear segment and every reflective segment
    float overlapCheckSize = 0;  // world units: radius of every sphere cast and overlap query
    CurveTrajectorySettigns curveSettings;
    LayerMask reflective = 0;  // bounce the reflective shape, end the curved one
    LayerMask obstacle = 0;    // end the reflective and curved shapes
    LayerMask hittable = 0;    // end the linear shape
    Ref<Node> shootPoint;      // the first point of every shape
    Ref<LineRenderer> lineRenderer;  // where the points are written

    void Fields(FieldVisitor& f) override;
    std::optional<AssetProblem> Validate() override;

    void Init(Node* shootPointNode, LineRenderer* renderer);

    // --- drawing into the line renderer, against the shoot point's physics world -----------
    // Dispatches on `type`; a type outside the three shapes draws nothing.
    void DrawTrajectory(float horizontal, float vertical);
    void DrawLinearTrajectory(float horizontal, float vertical);
    void DrawCurvedTrajectory(float horizontal, float vertical);
    void DrawReflectiveTrajectory(float horizontal, float vertical);
    // Appends the bounce chain from `from` along the unit `direction` and returns `points`.
    std::vector<Vector3>& DetectReflectiveRays(std::vector<Vector3>& points, Vector3 from, Vector3 direction);
    // Empties the line renderer (when it holds any points).
    void HideTrajectory();

    // --- the shapes as point lists, against any world ----------------------------------------
    std::vector<Vector3> LinearPath(Vector3 from, float horizontal, float vertical, const AimQueries& world) const;
    std::vector<Vector3> CurvedPath(Vector3 from, float horizontal, float vertical, const AimQueries& world) const;
    std::vector<Vector3> ReflectivePath(Vector3 from, float horizontal, float vertical,
                                        const AimQueries& world) const;
    std::vector<Vector3>& DetectReflectiveRays(std::vector<Vector3>& points, Vector3 from, Vector3 direction,
                                               const AimQueries& world) const;

    // The aim of a joystick input: (horizontal, 0, vertical) normalized, zero for no input.
    static Vector3 AimDirection(float horizontal, float vertical);

private:
    // The line renderer and the shoot point, or false when Init has not given both.
    bool CanDraw() const;
    void Write(std::vector<Vector3> points);
};

}  // namespace hm

// AimMarkers: marks the aim preview so a player reads it at a glance: a marker where the path
// ends (the wall or the guard the shot will meet) and one at each bounce. Reads the preview's
// line every frame after the player has rebuilt it and only places drawn nodes: the shot's
// path is the line's points, which it never touches.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"

namespace hm {

class LineRenderer;

class AimMarkers : public Component {
    HM_COMPONENT(AimMarkers)
public:
    Ref<LineRenderer> line;              // the preview
    Ref<Node> endMarker;                 // placed at the line's last point
    std::vector<Ref<Node>> bounceMarkers;  // placed at its bounces, in order; the rest hidden
    float minBounceAngle = 25;           // degrees a turn takes to count as a bounce, not a curve

    void Fields(FieldVisitor& f) override {
        f("line", line);
        f("endMarker", endMarker);
        f("bounceMarkers", bounceMarkers);
        f("minBounceAngle", minBounceAngle);
    }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void HideAll();
    std::vector<Vector3> points_;  // reused every frame
};

// The indices of the points where the path turns by at least `minAngle` degrees (its bounces).
std::vector<std::size_t> BounceIndices(const std::vector<Vector3>& points, float minAngle);

}  // namespace hm

/*
 * Turns the points of the preview line into marker positions. Each LateUpdate copies the points,
 * puts the end marker on the last one and hands the bounce markers, in order, the points
 * BounceIndices picks. HideAll clears them when the line cannot be shown or this component is
 * disabled.
 */
#include "projectile/aim_markers.hpp"

#include <cmath>

#include "platform/assets/type_registry.hpp"
#include "platform/render/line_renderer.hpp"

namespace hm {

HM_REGISTER_COMPONENT(AimMarkers)

std::vector<std::size_t> BounceIndices(const std::vector<Vector3>& points, float minAngle) {
    // A repeated point has no direction of its own: turns are measured between distinct ones.
    std::vector<std::size_t> distinct;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (distinct.empty() || (points[i] - points[distinct.back()]).sqrMagnitude() > 1e-10f) distinct.push_back(i);
    std::vector<std::size_t> bounces;
    const float cosLimit = std::cos(minAngle * kDeg2Rad);
    for (std::size_t k = 1; k + 1 < distinct.size(); ++k) {
        const Vector3 at = points[distinct[k]];
        const Vector3 in = (at - points[distinct[k - 1]]).normalized(), out = (points[distinct[k + 1]] - at).normalized();
        // The dot product of two unit vectors is the cosine of the turn, which shrinks as the turn
        // grows, hence <=. At 25 degrees the limit is about 0.906: a right-angle bounce gives 0
        // and counts, a 10 degree curve step gives about 0.985 and does not.
        if (Vector3::Dot(in, out) <= cosLimit) bounces.push_back(distinct[k]);
    }
    return bounces;
}

void AimMarkers::HideAll() {
    if (Node* end = endMarker.Get(); end && end->activeSelf()) end->SetActive(false);
    for (const Ref<Node>& marker : bounceMarkers)
        if (Node* m = marker.Get(); m && m->activeSelf()) m->SetActive(false);
}

void AimMarkers::OnDisable() { HideAll(); }

void AimMarkers::LateUpdate() {
    const LineRenderer* preview = line.Get();
    if (!preview || !preview->isActiveAndEnabled() || preview->positionCount() < 2) {
        HideAll();
        return;
    }
    points_ = preview->WorldPositions();
    if (Node* end = endMarker.Get()) {
        end->SetPosition(points_.back());
        if (!end->activeSelf()) end->SetActive(true);
    }
    const std::vector<std::size_t> bounces = BounceIndices(points_, minBounceAngle);
    for (std::size_t i = 0; i < bounceMarkers.size(); ++i) {
        Node* marker = bounceMarkers[i].Get();
        if (!marker) continue;
        // With three markers and two bounces the third is hidden; bounces beyond the last marker
        // go unmarked.
        const bool shown = i < bounces.size();
        if (shown) marker->SetPosition(points_[bounces[i]]);
        if (marker->activeSelf() != shown) marker->SetActive(shown);
    }
}

}  // namespace hm

/*
 * Works out which pixels can differ from the last frame's picture, so that only those need drawing
 * again. A frame runs Begin, AddView for each view, AddScreenCanvases, then the rect queries, then
 * End, which turns this frame's records into the ones the next is compared with. Changes gather in
 * two rects, one in the 3D view's pixels and one in the frame's, which FrameRect and ViewRect
 * bring together. Where a comparison piece by piece is no use, the whole flag is set and
 * everything counts as damaged.
 */
#include "platform/render/frame_damage.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/core/node.hpp"
#include "platform/render/camera.hpp"

namespace hm {

// Grows to the smallest rect around both: {0, 0, 10, 10} and {20, 5, 10, 10} give {0, 0, 30, 15}.
// An empty rect adds nothing; otherwise its origin would drag the result there.
void PixelRect::Unite(const PixelRect& other) {
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    const int x1 = std::max(x + width, other.x + other.width), y1 = std::max(y + height, other.y + other.height);
    x = std::min(x, other.x);
    y = std::min(y, other.y);
    width = x1 - x;
    height = y1 - y;
}

// Compared exactly, with no tolerance: the smallest change in a matrix or colour makes a new look,
// and a value that is not a number never equals itself, so it does too.
bool ViewLook::operator==(const ViewLook& o) const {
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    return camera == o.camera && viewProjection.m == o.viewProjection.m && eye == o.eye && same(background, o.background) &&
           fogEnd == o.fogEnd && drawsSky == o.drawsSky && sunTravel == o.sunTravel && same(sunLight, o.sunLight) &&
           same(ambient, o.ambient) && shadowMode == o.shadowMode && shadowStrength == o.shadowStrength &&
           shadowMatrix.m == o.shadowMatrix.m && shadowMapSize == o.shadowMapSize && shadowTexelWorld == o.shadowTexelWorld;
}

namespace {

// Takes corners and gives origin and size, with x1 and y1 exclusive. What lies outside the picture
// is trimmed: x from -5 to 20 becomes 0 to 20, and a rect wholly outside becomes empty.
PixelRect Clamped(int x0, int y0, int x1, int y1, int width, int height) {
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Whole(int width, int height) { return {0, 0, width, height}; }

// The pixels that the convex hull of a set of world points covers. The part of the hull behind
// the eye is cut off where it crosses the plane just in front of the eye (its points there
// project far out, so the rectangle reaches the picture's edge on that side).
PixelRect PixelsOfPoints(const Vector3* points, int count, const Matrix4& viewProjection, int width, int height,
                         int margin = 1) {
    constexpr float kNearest = 1e-4f;  // of clip-space w
    constexpr int kMost = 16;
    std::array<std::array<float, 4>, kMost> clip{};
    count = std::min(count, kMost);
    for (int i = 0; i < count; ++i) clip[static_cast<std::size_t>(i)] = viewProjection.Transform(points[i]);
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto add = [&](const std::array<float, 4>& c) {
        const float x = (c[0] / c[3] + 1) * 0.5f * static_cast<float>(width);
        const float y = (c[1] / c[3] + 1) * 0.5f * static_cast<float>(height);
        // The running bound must stay the first argument: std::min and std::max then keep it when
        // x is not a number.
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (int i = 0; i < count; ++i) {
        const auto& a = clip[static_cast<std::size_t>(i)];
        if (!(a[3] > kNearest)) continue;
        add(a);
        // Each pair of a point in front and one behind is cut, which covers the hull's edges
        // without knowing which pairs they are.
        for (int j = 0; j < count; ++j) {
            const auto& b = clip[static_cast<std::size_t>(j)];
            if (b[3] > kNearest) continue;
            const float t = (a[3] - kNearest) / (a[3] - b[3]);
            std::array<float, 4> cut{};
            for (std::size_t k = 0; k < 4; ++k) cut[k] = a[k] + t * (b[k] - a[k]);
            // Set outright, since rounding could leave a w of zero or less and flip the projection
            // in add.
            cut[3] = kNearest;
            add(cut);
        }
    }
    if (!(maxX >= minX) || !(maxY >= minY)) return {};  // all behind the eye, or not a number
    // Far outside the picture the float range is not worth trusting: clamp before converting.
    const float limit = 4.0f * static_cast<float>(std::max(width, height)) + 16;
    // The int cast is undefined for floats beyond int's range. For 1920 by 1080 the bound is 7696,
    // still well outside the picture.
    auto at = [limit](float v) { return std::clamp(v, -limit, limit); };
    // Rounds outward before adding the margin: 10.4 to 20.2 with a margin of 1 becomes 9 to 22.
    return Clamped(static_cast<int>(std::floor(at(minX))) - margin, static_cast<int>(std::floor(at(minY))) - margin,
                   static_cast<int>(std::ceil(at(maxX))) + margin, static_cast<int>(std::ceil(at(maxY))) + margin, width,
                   height);
}

// Bits 0, 1 and 2 of c pick the maximum on x, y and z, so 5 is max x, min y, max z. The caller
// must give room for eight.
void Corners(const WorldBounds& box, Vector3* corners) {
    for (int c = 0; c < 8; ++c)
        corners[c] = Vector3((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y, (c & 4) ? box.max.z : box.min.z);
}

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// One mesh drawn (or cast into the shadow map) this frame, as it was drawn.
struct MeshRecord {
    const void* source = nullptr;
    int ordinal = 0;  // among the meshes of that source in its list (one per material)
    // Only compared, never followed: by the next frame the mesh may be gone.
    const ProceduralMesh* mesh = nullptr;
    std::weak_ptr<const ProceduralMesh> owner;
    std::uint64_t version = 0;
    std::size_t vertices = 0, triangles = 0;
    Matrix4 model;
    Color color;
    bool lit = true, doubleSided = false, receiveShadows = true, perFrame = false;
    float specular = 0;
    PixelRect rect;  // where it shows (a caster: where its shadow can fall)

    // A mesh built for one frame never counts as the same, as its address proves nothing about its
    // shape; neither does one without a source.
    bool SameAs(const MeshRecord& o) const {
        // When neither orders before the other, both share one control block or both have none.
        // The record's weak_ptr keeps that block from being reused, so a new mesh at a freed one's
        // address is told apart.
        const bool sameOwner = !owner.owner_before(o.owner) && !o.owner.owner_before(owner);
        return !perFrame && !o.perFrame && source && mesh == o.mesh && sameOwner && version == o.version &&
               vertices == o.vertices && triangles == o.triangles && model.m == o.model.m && SameColor(color, o.color) &&
               lit == o.lit && doubleSided == o.doubleSided && receiveShadows == o.receiveShadows && specular == o.specular;
    }
};

MeshRecord RecordOf(const DrawItem& item) {
    MeshRecord r;
    r.source = item.source;
    r.mesh = item.mesh;
    r.owner = item.owner;
    r.version = item.mesh->version();
    r.vertices = item.mesh->vertices().size();
    r.triangles = item.mesh->triangles().size();
    r.model = item.model;
    r.color = item.color;
    r.lit = item.lit;
    r.doubleSided = item.doubleSided;
    r.receiveShadows = item.receiveShadows;
    r.perFrame = item.perFrame;
    r.specular = item.specular;
    return r;
}

WorldBounds BoundsOf(const DrawItem& item) {
    WorldBounds b;
    b.AddTransformed(item.mesh->bounds(), item.model);
    return b;
}

// One shape of a canvas as it was drawn.
struct ShapeRecord {
    const void* canvas = nullptr;
    const Camera* camera = nullptr;
    CanvasDrawItem item;
    // The pose is copied, because the node may have moved by the time the next frame compares it.
    Vector3 position, scale;
    Quaternion rotation;
    Matrix4 viewProjection;
    PixelRect rect;

    // The four-iterator std::equal returns false for lists of different lengths, so a text that
    // gains a letter counts as changed.
    bool SameAs(const ShapeRecord& o) const {
        auto sameGlyph = [](const GlyphQuad& a, const GlyphQuad& b) {
            return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.u0 == b.u0 && a.v0 == b.v0 &&
                   a.u1 == b.u1 && a.v1 == b.v1;
        };
        auto samePoint = [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; };
        return canvas == o.canvas && camera == o.camera && item.texture == o.item.texture && item.node == o.item.node &&
               SameColor(item.color, o.item.color) && samePoint(item.textureOrigin, o.item.textureOrigin) &&
               samePoint(item.textureSize, o.item.textureSize) && position == o.position && scale == o.scale &&
               rotation == o.rotation && viewProjection.m == o.viewProjection.m &&
               std::equal(item.fan.begin(), item.fan.end(), o.item.fan.begin(), o.item.fan.end(), samePoint) &&
               std::equal(item.glyphs.begin(), item.glyphs.end(), o.item.glyphs.begin(), o.item.glyphs.end(), sameGlyph);
    }
};

struct ViewRecord {
    ViewLook look;
    std::vector<MeshRecord> opaque, transparent, casters;
    std::vector<ShapeRecord> shapes;
};

struct Key {
    const void* source;
    int ordinal;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return std::hash<const void*>()(k.source) ^ (static_cast<std::size_t>(k.ordinal) * 0x9e3779b97f4a7c15ull);
    }
};

// Numbers the meshes of each source in a list (a renderer draws one per material).
void NumberBySource(std::vector<MeshRecord>& list) {
    std::unordered_map<const void*, int> seen;
    for (MeshRecord& r : list) r.ordinal = seen[r.source]++;
}

// Damages where the meshes that changed, came or went were and are. False when the meshes that
// stayed the same are now in another order (where two of them meet at one depth, or blend, the
// order shows): then the whole view is damaged. `ordered` says whether the order shows at all.
bool CompareMeshes(const std::vector<MeshRecord>& last, const std::vector<MeshRecord>& now, bool ordered, PixelRect& damage) {
    // Last frame's meshes are looked up by key instead of by position, so one that comes or goes
    // does not make its neighbours look changed.
    std::unordered_map<Key, std::size_t, KeyHash> lastIndex;
    lastIndex.reserve(last.size());
    for (std::size_t i = 0; i < last.size(); ++i) lastIndex.emplace(Key{last[i].source, last[i].ordinal}, i);
    std::vector<bool> matched(last.size(), false);
    long previous = -1;
    for (const MeshRecord& r : now) {
        const auto it = lastIndex.find(Key{r.source, r.ordinal});
        if (it == lastIndex.end()) {
            damage.Unite(r.rect);
            continue;
        }
        const MeshRecord& before = last[it->second];
        matched[it->second] = true;
        if (!r.SameAs(before)) {
            // Both places are damaged: the new one to draw it, the old one to uncover what lay
            // behind.
            damage.Unite(r.rect);
            damage.Unite(before.rect);
            continue;
        }
        if (ordered) {
            // Only unchanged meshes are checked for order, as the changed ones are redrawn in any
            // case. With A, B, C last and A, C, B now, C gives 2 and B then gives 1, which fails.
            if (static_cast<long>(it->second) < previous) return false;
            previous = static_cast<long>(it->second);
        }
    }
    for (std::size_t i = 0; i < last.size(); ++i)
        if (!matched[i]) damage.Unite(last[i].rect);
    return true;
}

// Shapes are drawn in order over one another: the n-th of this frame against the n-th of the last.
void CompareShapes(const std::vector<ShapeRecord>& last, const std::vector<ShapeRecord>& now, PixelRect& damage) {
    // Runs to the longer list, so shapes added or dropped at the end are damaged too. One inserted
    // in the middle shifts the rest, and those that differ from their new counterpart are damaged
    // as well.
    for (std::size_t i = 0; i < std::max(last.size(), now.size()); ++i) {
        if (i < last.size() && i < now.size() && now[i].SameAs(last[i])) continue;
        if (i < last.size()) damage.Unite(last[i].rect);
        if (i < now.size()) damage.Unite(now[i].rect);
    }
}

// `viewProjection` is the view's matrix for world canvases and null for screen ones, which then
// use their group's camera or plain pixels.
void RecordShapes(const std::vector<CanvasDrawGroup>& groups, const Matrix4* viewProjection, int width, int height,
                  std::vector<ShapeRecord>& out) {
    const Matrix4 pixels =
        Matrix4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -100000, 100000);
    for (const CanvasDrawGroup& group : groups) {
        const Matrix4& through = viewProjection ? *viewProjection : (group.camera ? group.camera->ViewProjection() : pixels);
        for (const CanvasDrawItem& item : group.items) {
            if (!item.node) continue;
            ShapeRecord r;
            r.canvas = group.canvas;
            r.camera = group.camera;
            r.item = item;
            r.position = item.node->position();
            r.rotation = item.node->rotation();
            r.scale = item.node->lossyScale();
            r.viewProjection = through;
            std::vector<Vector3> points;
            points.reserve(item.fan.size() + item.glyphs.size() * 2);
            for (Vector2 p : item.fan) points.push_back(item.node->TransformPoint({p.x, p.y, 0}));
            for (const GlyphQuad& q : item.glyphs) {
                points.push_back(item.node->TransformPoint({q.x0, q.y0, 0}));
                points.push_back(item.node->TransformPoint({q.x1, q.y1, 0}));
                points.push_back(item.node->TransformPoint({q.x0, q.y1, 0}));
                points.push_back(item.node->TransformPoint({q.x1, q.y0, 0}));
            }
            // A shape without points keeps its empty rect but is still recorded, so that the
            // shapes after it hold their place in the order.
            if (!points.empty())
                r.rect = PixelsOfPoints(points.data(), static_cast<int>(points.size()), through, width, height);
            out.push_back(std::move(r));
        }
    }
}

}  // namespace

PixelRect PixelsOf(const WorldBounds& box, const Matrix4& viewProjection, int width, int height, int margin) {
    if (box.empty) return {};
    Vector3 corners[8];
    Corners(box, corners);
    return PixelsOfPoints(corners, 8, viewProjection, width, height, margin);
}

struct FrameDamage::State {
    struct Frame {
        int frameWidth = 0, frameHeight = 0, viewWidth = 0, viewHeight = 0;
        std::vector<ViewRecord> views;
        std::vector<ShapeRecord> screenShapes;
    };
    Frame last, now;
    std::vector<PixelRect> screenShapeRects;
    bool haveLast = false;
    bool whole = true;
    // The first is in the 3D view's pixels, the second in the frame's; the two scales differ when
    // the view is drawn at another size.
    PixelRect viewDamage, frameDamage;

    // Where a caster's shadow can fall: its box, grown by the shadow filter's reach, swept
    // along the sun's rays until past everything in view (below the lowest of it, for a sun
    // from above).
    PixelRect ShadowReach(const WorldBounds& caster, const ViewLook& look, const WorldBounds& inView) const {
        const Vector3 travel = look.sunTravel.normalized();
        const float grow = 4 * look.shadowTexelWorld;
        WorldBounds grown = caster;
        grown.min = grown.min - Vector3(grow, grow, grow);
        grown.max = grown.max + Vector3(grow, grow, grow);
        // Holds the eight corners of the grown box, then the same eight moved along the rays; the
        // hull of all sixteen is what gets projected.
        Vector3 points[16];
        Corners(grown, points);
        Vector3 seen[8];
        Corners(inView, seen);
        for (int c = 0; c < 8; ++c) {
            float along = 0;
            // Starts from zero, so a corner already past everything in view is not pulled back
            // towards the sun.
            for (const Vector3& v : seen) along = std::max(along, Vector3::Dot(v - points[c], travel));
            // Stops the sweep at the lowest level in view: a corner 10 above it with travel.y of
            // -0.5 goes 20 at most. A nearly level sun skips this, as the division would give huge
            // lengths.
            if (travel.y < -0.05f) along = std::min(along, std::max(points[c].y - inView.min.y, 0.0f) / -travel.y);
            points[8 + c] = points[c] + travel * along;
        }
        return PixelsOfPoints(points, 16, look.viewProjection, now.viewWidth, now.viewHeight);
    }
};

FrameDamage::FrameDamage() : state_(std::make_unique<State>()) {}
FrameDamage::~FrameDamage() = default;

void FrameDamage::Begin(int frameWidth, int frameHeight, int viewWidth, int viewHeight, bool keptPicture) {
    State& s = *state_;
    s.now = {};
    s.now.frameWidth = frameWidth;
    s.now.frameHeight = frameHeight;
    s.now.viewWidth = viewWidth;
    s.now.viewHeight = viewHeight;
    s.viewDamage = s.frameDamage = {};
    // Comparison needs a last frame of the same sizes whose picture was kept; without one,
    // everything is drawn.
    s.whole = !keptPicture || !s.haveLast || s.last.frameWidth != frameWidth || s.last.frameHeight != frameHeight ||
              s.last.viewWidth != viewWidth || s.last.viewHeight != viewHeight;
}

void FrameDamage::AddView(const ViewLook& look, const DrawList& list, const std::vector<CanvasDrawGroup>& worldCanvases) {
    State& s = *state_;
    ViewRecord view;
    view.look = look;
    WorldBounds inView;  // around everything drawn: where a shadow can land
    // Fills the records and widens inView at once, so both passes must be recorded before the
    // shadow casters, whose reach depends on it.
    auto record = [&](const std::vector<DrawItem>& items, std::vector<MeshRecord>& out) {
        for (const DrawItem& item : items) {
            if (!item.mesh) continue;
            MeshRecord r = RecordOf(item);
            const WorldBounds bounds = BoundsOf(item);
            r.rect = PixelsOf(bounds, look.viewProjection, s.now.viewWidth, s.now.viewHeight);
            if (!bounds.empty) {
                inView.Add(bounds.min);
                inView.Add(bounds.max);
            }
            out.push_back(std::move(r));
        }
        NumberBySource(out);
    };
    record(list.opaque, view.opaque);
    record(list.transparent, view.transparent);
    if (look.shadowMode != 0 && !inView.empty) {
        for (const DrawItem& item : list.shadowCasters) {
            if (!item.mesh) continue;
            MeshRecord r = RecordOf(item);
            r.rect = s.ShadowReach(BoundsOf(item), look, inView);
            view.casters.push_back(std::move(r));
        }
        NumberBySource(view.casters);
    }
    RecordShapes(worldCanvases, &look.viewProjection, s.now.viewWidth, s.now.viewHeight, view.shapes);

    // Views are matched by call order, so they must be added in the same order each frame to gain
    // from the comparison.
    const std::size_t index = s.now.views.size();
    if (!s.whole) {
        if (index >= s.last.views.size() || !(s.last.views[index].look == look)) {
            s.whole = true;
        } else {
            const ViewRecord& before = s.last.views[index];
            // The first list that reports a changed order ends the chain, since the whole frame is
            // then redrawn. Casters are compared without regard to order.
            s.whole = !CompareMeshes(before.opaque, view.opaque, true, s.viewDamage) ||
                      !CompareMeshes(before.transparent, view.transparent, true, s.viewDamage) ||
                      !CompareMeshes(before.casters, view.casters, false, s.viewDamage);
            CompareShapes(before.shapes, view.shapes, s.viewDamage);
        }
    }
    s.now.views.push_back(std::move(view));
}

void FrameDamage::AddScreenCanvases(const std::vector<CanvasDrawGroup>& groups) {
    State& s = *state_;
    RecordShapes(groups, nullptr, s.now.frameWidth, s.now.frameHeight, s.now.screenShapes);
    s.screenShapeRects.clear();
    for (const ShapeRecord& r : s.now.screenShapes) s.screenShapeRects.push_back(r.rect);
    if (!s.whole) CompareShapes(s.last.screenShapes, s.now.screenShapes, s.frameDamage);
}

PixelRect FrameDamage::FrameRect() const {
    const State& s = *state_;
    const int fw = s.now.frameWidth, fh = s.now.frameHeight, vw = s.now.viewWidth, vh = s.now.viewHeight;
    // The count catches a camera that went away: the remaining views may all match, yet its
    // picture must go.
    if (s.whole || s.now.views.size() != s.last.views.size()) return Whole(fw, fh);
    PixelRect rect = s.frameDamage;
    if (!s.viewDamage.empty()) {
        if (vw == fw && vh == fh) {
            rect.Unite(s.viewDamage);
        } else {
            // A view pixel reaches the frame pixels its stretched, filtered picture covers.
            const float sx = static_cast<float>(fw) / static_cast<float>(std::max(vw, 1));
            const float sy = static_cast<float>(fh) / static_cast<float>(std::max(vh, 1));
            // The margin grows with the stretch: at twice the size it is 3, so view pixels 100 to
            // 110 reach frame pixels 197 to 223.
            const int mx = static_cast<int>(std::ceil(sx)) + 1, my = static_cast<int>(std::ceil(sy)) + 1;
            const PixelRect& v = s.viewDamage;
            rect.Unite(Clamped(static_cast<int>(std::floor(static_cast<float>(v.x) * sx)) - mx,
                               static_cast<int>(std::floor(static_cast<float>(v.y) * sy)) - my,
                               static_cast<int>(std::ceil(static_cast<float>(v.x + v.width) * sx)) + mx,
                               static_cast<int>(std::ceil(static_cast<float>(v.y + v.height) * sy)) + my, fw, fh));
        }
    }
    return rect;
}

// Starts from FrameRect, because a changed screen shape also needs the view's picture drawn again
// beneath it.
PixelRect FrameDamage::ViewRect() const {
    const State& s = *state_;
    const int fw = s.now.frameWidth, fh = s.now.frameHeight, vw = s.now.viewWidth, vh = s.now.viewHeight;
    const PixelRect frame = FrameRect();
    if (frame.empty()) return {};
    if (vw == fw && vh == fh) return frame;
    if (frame == Whole(fw, fh)) return Whole(vw, vh);
    // The view pixels that stretching reads for the frame's rect, and what changed in the view.
    const float sx = static_cast<float>(vw) / static_cast<float>(std::max(fw, 1));
    const float sy = static_cast<float>(vh) / static_cast<float>(std::max(fh, 1));
    // At half the size, frame pixels 197 to 223 become view pixels 96 to 114, two beyond the
    // rounded edges on each side.
    PixelRect rect = Clamped(static_cast<int>(std::floor(static_cast<float>(frame.x) * sx)) - 2,
                             static_cast<int>(std::floor(static_cast<float>(frame.y) * sy)) - 2,
                             static_cast<int>(std::ceil(static_cast<float>(frame.x + frame.width) * sx)) + 2,
                             static_cast<int>(std::ceil(static_cast<float>(frame.y + frame.height) * sy)) + 2, vw, vh);
    rect.Unite(s.viewDamage);
    return rect;
}

const std::vector<PixelRect>& FrameDamage::ScreenShapeRects() const { return state_->screenShapeRects; }

// The rects must be read before this, as it empties the current frame's record.
void FrameDamage::End() {
    State& s = *state_;
    s.last = std::move(s.now);
    s.now = {};
    s.haveLast = true;
}

// Takes hold at the next Begin, which then asks for a full redraw; the frame in progress is not
// affected.
void FrameDamage::Forget() { state_->haveLast = false; }

}  // namespace hm

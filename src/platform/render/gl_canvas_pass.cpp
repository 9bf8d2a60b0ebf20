/*
 * Draws canvas shapes and text as blended, textured triangles. Build compiles the program and
 * computes the sprites, single-channel textures that hold only coverage; the font atlas is
 * uploaded when a shape first asks for it. Collect then replaces the groups to draw, split into
 * world and screen lists, which DrawWorld and DrawScreen hand one by one to DrawGroup. There
 * ShapeBuilder turns consecutive shapes of one texture into a single mesh, streamed through the
 * mesh cache, so that drawing order survives the batching.
 */
#include "platform/render/gl_canvas_pass.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/font.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_shaders.hpp"

namespace hm {
namespace {

constexpr int kSpriteSize = 128;

// Leaves the new texture bound to the active unit. `texels` holds width * height bytes, row after
// row without padding.
GLuint MakeCoverageTexture(int width, int height, const unsigned char* texels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL assumes rows padded to 4 bytes by default, which would skew an atlas whose width is not a
    // multiple of four and read past the single white texel.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
    // No mipmaps are uploaded, and the default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// A disc (inner = 0) or a ring filling the texture, with a one-texel soft edge.
GLuint MakeRoundSprite(float inner) {
    std::vector<unsigned char> texels(kSpriteSize * kSpriteSize);
    const float half = kSpriteSize * 0.5f;
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;  // 1 at the edge
            // Distances are turned into texels and clamped, which makes the soft edge. At r =
            // 0.995 the edge is 0.005 * 64 = 0.32 texels away, so the texel is stored as 82.
            const float outerEdge = std::clamp((1 - r) * half, 0.0f, 1.0f);
            const float innerEdge = inner > 0 ? std::clamp((r - inner) * half, 0.0f, 1.0f) : 1.0f;
            texels[static_cast<std::size_t>(y * kSpriteSize + x)] = static_cast<unsigned char>(255 * outerEdge * innerEdge + 0.5f);
        }
    }
    return MakeCoverageTexture(kSpriteSize, kSpriteSize, texels.data());
}

// A five-pointed star, point up, filling the texture, with a soft edge: a texel is inside
// when it lies within the star's outline, measured in the angle of its nearest point.
GLuint MakeStarSprite() {
    std::vector<unsigned char> texels(kSpriteSize * kSpriteSize);
    const float half = kSpriteSize * 0.5f;
    constexpr float kInnerRadius = 0.42f;  // of the outer one
    const float sector = 2 * kPi / 5;
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            const float px = (x + 0.5f - half) / half, py = (y + 0.5f - half) / half;
            const float r = std::hypot(px, py);
            // Angle from the upward point, folded into one half-sector.
            float a = std::atan2(px, py);
            // The star is symmetric about each point's axis, so one edge serves for all ten. A
            // sector is 72 degrees: 100 degrees folds to 28, and 60 becomes 72 - 60 = 12.
            a = std::fmod(std::fabs(a), sector);
            if (a > sector / 2) a = sector - a;
            // The outline between the point (angle 0, radius 1) and the notch (sector / 2).
            const Vector2 tip{0, 1}, notch{kInnerRadius * std::sin(sector / 2), kInnerRadius * std::cos(sector / 2)};
            const Vector2 edge{notch.x - tip.x, notch.y - tip.y};
            const Vector2 p{r * std::sin(a), r * std::cos(a)};
            // Signed distance to the edge line, positive inside.
            const float length = std::hypot(edge.x, edge.y);
            // The cross product with the edge, divided by its length. At the centre it is about
            // 0.35, or 22 texels inside; on the outline it is 0, which the next line turns into
            // half coverage.
            const float inside = ((p.x - tip.x) * edge.y - (p.y - tip.y) * edge.x) / length;
            const float coverage = std::clamp(inside * half + 0.5f, 0.0f, 1.0f);
            texels[static_cast<std::size_t>(y * kSpriteSize + x)] = static_cast<unsigned char>(255 * coverage + 0.5f);
        }
    }
    return MakeCoverageTexture(kSpriteSize, kSpriteSize, texels.data());
}

// Signed distance to a segment thickened by `radius`, negative inside. `h` is the nearest place
// along the segment, clamped to its ends, which rounds the caps. The two ends must differ, or the
// division is by zero.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float radius) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * h, py - dy * h) - radius;
}

// Signed distance to a box with rounded corners, negative inside. The first term measures outside
// the box shrunk by `radius`, the second inside it. For the fist's box, its centre gives qx =
// -0.12 and qy = -0.09, hence -0.09 - 0.09 = -0.18: the half height, its nearest side.
float RoundedBox(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius) {
    const float qx = std::abs(x - cx) - halfWidth + radius, qy = std::abs(y - cy) - halfHeight + radius;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A hand pointing up with its index finger, the fingertip at the top centre-left, in the
// texture's unit square (y up). The other fingers are curled into knuckles, the thumb rests
// at the side, and a thin gap outlines the pointing finger so it reads apart from the fist.
GLuint MakeHandSprite() {
    std::vector<unsigned char> texels(kSpriteSize * kSpriteSize);
    const float texel = 1.0f / kSpriteSize;
    const auto coverage = [texel](float distance) { return std::clamp(0.5f - distance / texel, 0.0f, 1.0f); };
    for (int row = 0; row < kSpriteSize; ++row) {
        for (int column = 0; column < kSpriteSize; ++column) {
            const float x = (column + 0.5f) * texel, y = (row + 0.5f) * texel;
            const float finger = Capsule(x, y, 0.40f, 0.46f, 0.40f, 0.90f, 0.075f);
            float fist = RoundedBox(x, y, 0.53f, 0.33f, 0.21f, 0.18f, 0.09f);
            // The smaller of two signed distances is the union of their shapes, so knuckles, thumb
            // and cuff merge into one fist without seams.
            fist = std::min(fist, Capsule(x, y, 0.55f, 0.50f, 0.55f, 0.45f, 0.062f));
            fist = std::min(fist, Capsule(x, y, 0.665f, 0.48f, 0.665f, 0.43f, 0.06f));
            fist = std::min(fist, Capsule(x, y, 0.77f, 0.44f, 0.77f, 0.38f, 0.055f));
            fist = std::min(fist, Capsule(x, y, 0.34f, 0.28f, 0.22f, 0.44f, 0.06f));
            fist = std::min(fist, RoundedBox(x, y, 0.53f, 0.08f, 0.17f, 0.1f, 0.02f));
            const float gap = 0.018f;
            // The fist counts only where it is more than `gap` away from the finger. At a finger
            // distance of 0.01 the third coverage is 0 and the texel stays clear; at 0.03 it is 1
            // and the fist shows. The outer max puts the finger itself back.
            const float cover = std::max(coverage(finger), std::min(coverage(fist), coverage(gap - finger)));
            texels[static_cast<std::size_t>(row * kSpriteSize + column)] = static_cast<unsigned char>(255 * cover + 0.5f);
        }
    }
    return MakeCoverageTexture(kSpriteSize, kSpriteSize, texels.data());
}

// Clear in the middle, rising to solid at the border: stretched over the screen, a glow along
// its edges (a warning flash).
GLuint MakeEdgeSprite() {
    std::vector<unsigned char> texels(kSpriteSize * kSpriteSize);
    constexpr float kDepth = 0.3f;  // of the half-size, from the border inwards
    const float half = kSpriteSize * 0.5f;
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            const float dx = std::fabs(x + 0.5f - half) / half, dy = std::fabs(y + 0.5f - half) / half;
            // Taking the larger of dx and dy makes the glow follow the square border. Nothing
            // shows below 0.7; at 0.85 t is 0.5, and squaring it stores 64.
            const float t = std::clamp((std::max(dx, dy) - (1 - kDepth)) / kDepth, 0.0f, 1.0f);
            texels[static_cast<std::size_t>(y * kSpriteSize + x)] = static_cast<unsigned char>(255 * t * t + 0.5f);
        }
    }
    return MakeCoverageTexture(kSpriteSize, kSpriteSize, texels.data());
}

// Solid at the centre, fading smoothly to nothing at the edge of the circle.
GLuint MakeGlowSprite() {
    std::vector<unsigned char> texels(kSpriteSize * kSpriteSize);
    const float half = kSpriteSize * 0.5f;
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            // Held at 1 because the corners lie beyond the circle: a negative t would be squared
            // and light them up again.
            const float r = std::min(std::hypot(x + 0.5f - half, y + 0.5f - half) / half, 1.0f);
            const float t = 1 - r;
            texels[static_cast<std::size_t>(y * kSpriteSize + x)] = static_cast<unsigned char>(255 * t * t + 0.5f);
        }
    }
    return MakeCoverageTexture(kSpriteSize, kSpriteSize, texels.data());
}

// Turns the element's local-plane shapes into world-space triangles.
class ShapeBuilder {
public:
    explicit ShapeBuilder(ProceduralMesh& mesh) : mesh_(mesh) {}

    // Splits the outline into triangles that share its first point, which suits convex outlines
    // with their points in order: five points give (0,1,2), (0,2,3) and (0,3,4). Without mapping,
    // or with a zero texture size that could not be divided by, each point reads the texture's
    // centre.
    void Fan(const Node& node, const std::vector<Vector2>& fan, Color color, Vector2 uvOrigin, Vector2 uvSize,
             bool mapUv) {
        if (fan.size() < 3) return;
        const int first = static_cast<int>(vertices_.size());
        for (Vector2 p : fan) {
            Vector2 uv{0.5f, 0.5f};
            if (mapUv && uvSize.x != 0 && uvSize.y != 0)
                uv = {(p.x - uvOrigin.x) / uvSize.x, (p.y - uvOrigin.y) / uvSize.y};
            Add(node, p, uv, color);
        }
        for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) Triangle(first, first + i, first + i + 1);
    }

    void Glyph(const Node& node, const GlyphQuad& q, Color color) {
        const int first = static_cast<int>(vertices_.size());
        // The atlas's first row is the texture's first row, so v runs down as the layout gives it.
        Add(node, {q.x0, q.y0}, {q.u0, q.v1}, color);
        Add(node, {q.x0, q.y1}, {q.u0, q.v0}, color);
        Add(node, {q.x1, q.y1}, {q.u1, q.v0}, color);
        Add(node, {q.x1, q.y0}, {q.u1, q.v1}, color);
        Triangle(first, first + 1, first + 2);
        Triangle(first, first + 2, first + 3);
    }

    bool empty() const { return triangles_.empty(); }

    void Finish() {
        mesh_.SetVertices(std::move(vertices_));
        mesh_.SetNormals(std::move(uvs_));
        mesh_.SetColors(std::move(colors_));
        mesh_.SetTriangles(std::move(triangles_));
        // A moved-from vector holds no promised contents, so each is cleared: the next batch must
        // start at vertex 0.
        vertices_.clear();
        uvs_.clear();
        colors_.clear();
        triangles_.clear();
    }

private:
    void Add(const Node& node, Vector2 local, Vector2 uv, Color color) {
        // One entry goes to each of the three arrays, since a triangle's index picks the same
        // place in all of them.
        vertices_.push_back(node.TransformPoint({local.x, local.y, 0}));
        uvs_.push_back({uv.x, uv.y, 0});  // the canvas shader reads its texture place here
        colors_.push_back(color);
    }
    void Triangle(int a, int b, int c) {
        triangles_.push_back(a);
        triangles_.push_back(b);
        triangles_.push_back(c);
    }

    ProceduralMesh& mesh_;
    std::vector<Vector3> vertices_, uvs_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
};

}  // namespace

GlCanvasPass::~GlCanvasPass() {
    // Deleting textures needs the GL context to be still current.
    for (GLuint texture : {white_, circle_, ring_, star_, hand_, edge_, glow_, font_})
        if (texture) glDeleteTextures(1, &texture);
}

bool GlCanvasPass::Build() {
    if (!program_.Build("canvas", shaders::kCanvasVertex, shaders::kCanvasFragment)) return false;
    const unsigned char full = 255;
    white_ = MakeCoverageTexture(1, 1, &full);
    circle_ = MakeRoundSprite(0);
    ring_ = MakeRoundSprite(0.8f);
    star_ = MakeStarSprite();
    hand_ = MakeHandSprite();
    edge_ = MakeEdgeSprite();
    glow_ = MakeGlowSprite();
    return true;
}

void GlCanvasPass::Collect(const std::vector<Scene*>& scenes) {
    // Both lists are rebuilt on each call, and the split keeps the groups' relative order, which
    // DrawScreen's running shape index relies on.
    world_.clear();
    screen_.clear();
    for (CanvasDrawGroup& group : CollectCanvasDrawGroups(scenes)) {
        (group.screenSpace ? screen_ : world_).push_back(std::move(group));
    }
}

GLuint GlCanvasPass::TextureFor(CanvasTexture texture) {
    switch (texture) {
        case CanvasTexture::Font:
            // The atlas is tried once: if there is no default font, later calls do not ask again,
            // and DrawGroup skips shapes whose texture is 0.
            if (!fontTried_) {
                fontTried_ = true;
                if (const Font* font = Font::Default())
                    font_ = MakeCoverageTexture(font->atlasWidth(), font->atlasHeight(), font->atlas().data());
            }
            return font_;
        case CanvasTexture::Circle: return circle_;
        case CanvasTexture::Ring: return ring_;
        case CanvasTexture::Star: return star_;
        case CanvasTexture::Hand: return hand_;
        case CanvasTexture::Edge: return edge_;
        case CanvasTexture::Glow: return glow_;
        case CanvasTexture::White: return white_;
    }
    return white_;
}

// Draws the group's shapes in order, one draw call for each run of the same texture. When both
// `shapeRects` and `shapeIndex` are given, shapes whose rectangle misses `part` are left out; one
// that touches it is submitted whole, as no clipping is set here.
void GlCanvasPass::DrawGroup(const CanvasDrawGroup& group, const Matrix4& viewProjection, GlMeshCache& meshes,
                             const PixelRect& part, const std::vector<PixelRect>* shapeRects, std::size_t* shapeIndex) {
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    ProceduralMesh batch("Canvas batch");
    ShapeBuilder builder(batch);
    GLuint batchTexture = 0;
    auto flush = [&] {
        if (builder.empty()) return;
        builder.Finish();
        // Bound only now, because TextureFor may have just uploaded the font atlas and left it
        // bound while the pending batch uses another texture.
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        meshes.Stream(batch).Draw();
    };
    for (const CanvasDrawItem& item : group.items) {
        if (!item.node) continue;
        if (shapeRects && shapeIndex) {
            // Counted before any later skip, and only for items with a node, so the index stays in
            // step with the rectangles. A shape past the end of the list is drawn rather than
            // dropped.
            const std::size_t index = (*shapeIndex)++;
            if (index < shapeRects->size() && !(*shapeRects)[index].Intersects(part)) continue;
        }
        const GLuint texture = TextureFor(item.texture);
        if (!texture) continue;
        // Blending depends on order, so shapes are not regrouped by texture: circle, circle, font,
        // circle takes three draws. On the first shape the flush finds nothing to draw.
        if (texture != batchTexture) {
            flush();
            batchTexture = texture;
        }
        for (const GlyphQuad& q : item.glyphs) builder.Glyph(*item.node, q, item.color);
        builder.Fan(*item.node, item.fan, item.color, item.textureOrigin, item.textureSize, texture != white_);
    }
    // The last run has no texture change after it to send it off.
    flush();
}

void GlCanvasPass::DrawWorld(const Matrix4& viewProjection, GlMeshCache& meshes) {
    if (world_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // World canvases are hidden by nearer scene geometry but write no depth, so overlapping shapes
    // blend in drawing order instead of cutting each other out. The mask is restored below, since
    // depth clears and later depth writes obey it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a half-clear shape over an opaque pixel leaves alpha at
    // 0.5 + 1 * 0.5 = 1; using the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const CanvasDrawGroup& group : world_) DrawGroup(group, viewProjection, meshes);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlCanvasPass::DrawScreen(int width, int height, GlMeshCache& meshes, const PixelRect& part,
                              const std::vector<PixelRect>* shapeRects) {
    if (screen_.empty()) return;
    // Without depth testing, drawing order alone decides which screen shape lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Overlay canvases stand in world units that are screen pixels; camera canvases stand in
    // front of their camera and are seen through it.
    const Matrix4 pixels = Matrix4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -100000, 100000);
    // Shared by all the groups, because `shapeRects` is one list running through them: if the
    // first group has three shapes with a node, the second starts at index 3.
    std::size_t shapeIndex = 0;
    for (const CanvasDrawGroup& group : screen_) {
        DrawGroup(group, group.camera ? group.camera->ViewProjection() : pixels, meshes, part, shapeRects, &shapeIndex);
    }
    glDisable(GL_BLEND);
}

}  // namespace hm

#include "platform/render/gl_canvas_pass.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/font.hpp"
#include "platform/render/gl_shaders.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace hm {
namespace {

constexpr int kSpriteSize = 128;

GLuint MakeCoverageTexture(int width, int height, const unsigned char* texels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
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
            a = std::fmod(std::fabs(a), sector);
            if (a > sector / 2) a = sector - a;
            // The outline between the point (angle 0, radius 1) and the notch (sector / 2).
            const Vector2 tip{0, 1}, notch{kInnerRadius * std::sin(sector / 2), kInnerRadius * std::cos(sector / 2)};
            const Vector2 edge{notch.x - tip.x, notch.y - tip.y};
            const Vector2 p{r * std::sin(a), r * std::cos(a)};
            // Signed distance to the edge line, positive inside.
            const float length = std::hypot(edge.x, edge.y);
            const float inside = ((p.x - tip.x) * edge.y - (p.y - tip.y) * edge.x) / length;
            const float coverage = std::clamp(inside * half + 0.5f, 0.0f, 1.0f);
            texels[static_cast<std::size_t>(y * kSpriteSize + x)] = static_cast<unsigned char>(255 * coverage + 0.5f);
        }
    }
    return MakeCoverageTexture(kSpriteSize, kSpriteSize, texels.data());
}

// Turns the element's local-plane shapes into world-space triangles.
class ShapeBuilder {
public:
    explicit ShapeBuilder(ProceduralMesh& mesh) : mesh_(mesh) {}

    void Fan(const Node& node, const std::vector<Vector2>& fan, Color color, const Rect& uvRect, bool mapUv) {
        if (fan.size() < 3) return;
        const int first = static_cast<int>(vertices_.size());
        for (Vector2 p : fan) {
            Vector2 uv{0.5f, 0.5f};
            if (mapUv && uvRect.width != 0 && uvRect.height != 0)
                uv = {(p.x - uvRect.x) / uvRect.width, (p.y - uvRect.y) / uvRect.height};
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
        vertices_.clear();
        uvs_.clear();
        colors_.clear();
        triangles_.clear();
    }

private:
    void Add(const Node& node, Vector2 local, Vector2 uv, Color color) {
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
    for (GLuint texture : {white_, circle_, ring_, star_, font_})
        if (texture) glDeleteTextures(1, &texture);
}

bool GlCanvasPass::Build() {
    if (!program_.Build("canvas", shaders::kCanvasVertex, shaders::kCanvasFragment)) return false;
    const unsigned char full = 255;
    white_ = MakeCoverageTexture(1, 1, &full);
    circle_ = MakeRoundSprite(0);
    ring_ = MakeRoundSprite(0.8f);
    star_ = MakeStarSprite();
    return true;
}

void GlCanvasPass::Collect(const std::vector<Scene*>& scenes) {
    world_.clear();
    screen_.clear();
    // The UI's own draw order (the one its raycasts read backwards), split into groups per
    // sorting canvas; screen groups of several scenes are then merged by sorting order.
    for (const Scene* scene : scenes) {
        for (const ui::Graphic* graphic : ui::GraphicsInDrawOrder(*scene)) {
            const Canvas* canvas = graphic->canvas() ? &graphic->canvas()->sortingCanvas() : nullptr;
            if (!canvas) continue;
            auto& groups = canvas->IsScreenSpace() ? screen_ : world_;
            if (groups.empty() || groups.back().canvas != canvas) groups.push_back(Group{canvas, {}});
            groups.back().graphics.push_back(graphic);
        }
    }
    std::stable_sort(screen_.begin(), screen_.end(),
                     [](const Group& a, const Group& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
}

GLuint GlCanvasPass::TextureFor(const ui::Graphic& graphic) {
    if (dynamic_cast<const ui::Text*>(&graphic)) {
        if (!fontTried_) {
            fontTried_ = true;
            if (const Font* font = Font::Default())
                font_ = MakeCoverageTexture(font->atlasWidth(), font->atlasHeight(), font->atlas().data());
        }
        return font_;
    }
    const auto& image = static_cast<const ui::Image&>(graphic);
    if (image.sprite == "circle") return circle_;
    if (image.sprite == "ring") return ring_;
    if (image.sprite == "star") return star_;
    return white_;
}

void GlCanvasPass::DrawGroup(const Group& group, const Matrix4& viewProjection, GlMeshCache& meshes) {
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
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        meshes.Stream(batch).Draw();
    };
    for (const ui::Graphic* graphic : group.graphics) {
        const GLuint texture = TextureFor(*graphic);
        if (!texture) continue;
        if (texture != batchTexture) {
            flush();
            batchTexture = texture;
        }
        const Node& node = graphic->node();
        if (const auto* text = dynamic_cast<const ui::Text*>(graphic)) {
            for (const GlyphQuad& q : text->Layout().quads) builder.Glyph(node, q, text->drawColor());
        } else {
            const auto& image = static_cast<const ui::Image&>(*graphic);
            const RectTransform* rect = image.rectTransform();
            if (!rect) continue;
            builder.Fan(node, image.FilledShape(), image.drawColor(), rect->rect(), texture != white_);
        }
    }
    flush();
}

void GlCanvasPass::DrawWorld(const Matrix4& viewProjection, GlMeshCache& meshes) {
    if (world_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Group& group : world_) DrawGroup(group, viewProjection, meshes);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlCanvasPass::DrawScreen(int width, int height, GlMeshCache& meshes) {
    if (screen_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Overlay canvases stand in world units that are screen pixels; camera canvases stand in
    // front of their camera and are seen through it.
    const Matrix4 pixels = Matrix4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -100000, 100000);
    for (const Group& group : screen_) {
        const Camera* camera = group.canvas->EffectiveRenderMode() == RenderMode::ScreenSpaceCamera ? group.canvas->rootCanvas().worldCamera.Get() : nullptr;
        DrawGroup(group, camera ? camera->ViewProjection() : pixels, meshes);
    }
    glDisable(GL_BLEND);
}

}  // namespace hm

/*
 * Turns the scenes' visible renderers into one camera's DrawList. CollectDrawList feeds meshes,
 * lines and particle bursts to a Collector, whose Add puts each finished item among the shadow
 * casters, one of the two passes, or both. Items hold bare mesh pointers; those built for this
 * view point into the list's own frameMeshes, so such an item must not outlive its list. The
 * see-through pass is sorted last, once everything is in.
 */
#include "platform/render/draw_list.hpp"

#include <algorithm>

#include "platform/core/frame_paths.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/line_ribbon.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_burst.hpp"
#include "platform/render/primitive_mesh.hpp"
#include "platform/render/view_frustum.hpp"

namespace hm {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Matrix4 NormalMatrix(Quaternion rotation, Vector3 scale) {
    // Normals scale by the inverse of the mesh's scale to stay square to a stretched surface: an
    // axis scaled by 2 takes 0.5. A flattened axis gives 0 instead of an infinity.
    auto inverse = [](float s) { return std::fabs(s) < 1e-6f ? 0.0f : 1.0f / s; };
    return Matrix4::TRS({}, rotation, {inverse(scale.x), inverse(scale.y), inverse(scale.z)});
}

class Collector {
public:
    Collector(DrawList& list, const Camera& camera, int pixelHeight)
        : list_(list), cameraPosition_(camera.node().position()), frustum_(camera, pixelHeight), lean_(FramePaths::lean()) {}

    // `shadowMesh`: the mesh the shadow map draws it with, when not the item's own.
    void Add(DrawItem item, const ProceduralMesh* shadowMesh = nullptr) {
        // Elements 12 to 14 are the model's translation, so the distance runs to the item's
        // origin, not to its middle.
        item.distance = Vector3::Distance(cameraPosition_, {item.model.m[12], item.model.m[13], item.model.m[14]});
        // This comes before the view test, which returns early, and copies the item because the
        // last line moves from it.
        if (item.castShadows && !item.transparent) {
            list_.shadowCasters.push_back(item);
            if (shadowMesh) list_.shadowCasters.back().mesh = shadowMesh;
        }
        if (lean_ && item.mesh && !frustum_.Sees(BoundingSphere::Of(item.mesh->bounds(), item.model))) {
            ++list_.culled;
            return;
        }
        (item.transparent ? list_.transparent : list_.opaque).push_back(std::move(item));
    }

    void AddMeshRenderer(const MeshRenderer& renderer) {
        const Node& node = renderer.node();
        const MeshFilter* filter = node.GetComponent<MeshFilter>();
        if (!filter) return;
        DrawItem base;
        base.source = &renderer;
        base.model = Matrix4::TRS(node.position(), node.rotation(), node.lossyScale());
        const ProceduralMesh* shadowMesh = nullptr;
        // A mesh owned by game code wins over the primitive setting and gets no levels of detail.
        if (const auto& owned = filter->mesh()) {
            base.mesh = owned.get();
            base.owner = owned;
        } else {
            base.mesh = &PrimitiveMesh(filter->primitive);
            if (lean_ && HasDetailLevels(filter->primitive)) {
                // The default mesh only serves to measure the size on screen; the chosen level
                // then replaces it.
                const int detail = PrimitiveDetailFor(frustum_.PixelsAcross(BoundingSphere::Of(base.mesh->bounds(), base.model)));
                base.mesh = &PrimitiveMesh(filter->primitive, detail);
                shadowMesh = &PrimitiveMesh(filter->primitive, detail + 1);
            }
        }
        if (base.mesh->triangles().empty()) return;
        base.normalMatrix = NormalMatrix(node.rotation(), node.lossyScale());
        base.castShadows = renderer.castShadows;
        base.receiveShadows = renderer.receiveShadows;
        // No materials means one item in DrawItem's default look, while a list holding nothing but
        // null entries draws nothing.
        if (renderer.materials.empty()) {
            Add(base, shadowMesh);
            return;
        }
        for (const Ref<Material>& ref : renderer.materials) {
            const Material* m = ref.Get();
            if (!m) continue;
            DrawItem item = base;
            item.color = m->color;
            item.lit = !m->unlit;
            item.transparent = m->transparent;
            item.doubleSided = m->doubleSided;
            item.specular = m->specular;
            Add(std::move(item), shadowMesh);
        }
    }

    void AddLine(const LineRenderer& line) {
        if (line.positionCount() < 2) return;
        LineStyle style{line.startWidth, line.endWidth, line.startColor, line.endColor, line.dashLength, line.gapLength};
        const Material* m = line.material.Get();
        if (m) {
            style.startColor = Multiply(style.startColor, m->color);
            style.endColor = Multiply(style.endColor, m->color);
        }
        auto mesh = std::make_unique<ProceduralMesh>(BuildLineRibbon(line.WorldPositions(), style, cameraPosition_));
        if (mesh->triangles().empty()) return;
        DrawItem item;
        item.mesh = mesh.get();
        item.source = &line;
        item.perFrame = true;
        item.lit = false;
        item.doubleSided = true;
        // The colours are already multiplied by the material's, so its alpha alone can move the
        // line to the see-through pass.
        item.transparent = (m && m->transparent) || style.startColor.a < 1 || style.endColor.a < 1;
        item.castShadows = line.castShadows;
        item.receiveShadows = false;
        // Moving the pointer leaves the mesh where it is, so item.mesh stays valid; the list owns
        // it even when Add culls the item, as a shadow caster may still use it.
        list_.frameMeshes.push_back(std::move(mesh));
        Add(std::move(item));
    }

    void AddParticles(const ParticleBurst& burst, Vector3 cameraRight, Vector3 cameraUp) {
        if (burst.particles().empty()) return;
        std::vector<Vector3> centres;
        std::vector<float> sizes;
        std::vector<Color> colors;
        for (const auto& p : burst.particles()) {
            float remaining = std::clamp(burst.Remaining(p), 0.0f, 1.0f);
            centres.push_back(p.position);
            // A particle shrinks to 0.4 of the burst's size over its life: half way it stands at
            // 0.7.
            sizes.push_back(burst.size * (0.4f + 0.6f * remaining));
            Color c = burst.color;
            // Full alpha until the last third of life, then a linear fade: 0.2 remaining gives
            // 0.6.
            c.a *= std::min(1.0f, remaining * 3);
            colors.push_back(c);
        }
        auto mesh = std::make_unique<ProceduralMesh>(BuildBillboards(centres, sizes, colors, cameraRight, cameraUp));
        DrawItem item;
        item.mesh = mesh.get();
        item.source = &burst;
        item.perFrame = true;
        item.model = Matrix4::TRS(Vector3(), Quaternion(), Vector3::one());
        item.lit = false;
        item.transparent = true;
        item.doubleSided = true;
        item.castShadows = false;
        list_.frameMeshes.push_back(std::move(mesh));
        // Add may cull the burst, so the code below first checks that the last see-through item is
        // this one.
        Add(std::move(item));
        // Sorted by the burst's place, not the world origin.
        if (!list_.transparent.empty() && list_.transparent.back().source == &burst)
            list_.transparent.back().distance = Vector3::Distance(cameraPosition_, burst.node().position());
    }

private:
    DrawList& list_;
    Vector3 cameraPosition_;
    ViewFrustum frustum_;
    bool lean_;
};

}  // namespace

std::vector<Camera*> CollectCameras(const std::vector<Scene*>& scenes) {
    std::vector<Camera*> cameras;
    for (const Scene* scene : scenes)
        for (Camera* c : scene->FindObjectsOfType<Camera>())
            if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the scenes gave them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

DrawList CollectDrawList(const std::vector<Scene*>& scenes, const Camera& camera, int pixelHeight) {
    DrawList list;
    Collector collect(list, camera, pixelHeight);
    const Vector3 right = camera.node().right(), up = camera.node().up();
    for (const Scene* scene : scenes) {
        for (MeshRenderer* r : scene->FindObjectsOfType<MeshRenderer>())
            if (r->isVisible()) collect.AddMeshRenderer(*r);
        for (LineRenderer* l : scene->FindObjectsOfType<LineRenderer>())
            if (l->isVisible()) collect.AddLine(*l);
        for (ParticleBurst* p : scene->FindObjectsOfType<ParticleBurst>())
            if (p->isActiveAndEnabled()) collect.AddParticles(*p, right, up);
    }
    // Far items must be blended first. A stable sort keeps items at one distance, such as several
    // materials of one mesh, in the order they were collected.
    std::stable_sort(list.transparent.begin(), list.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    return list;
}

}  // namespace hm

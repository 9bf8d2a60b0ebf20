#include "platform/render/gl_renderer.hpp"

#include "platform/render/gl_api.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <unordered_map>

#include "platform/core/frame_paths.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/frame_damage.hpp"
#include "platform/render/gl_canvas_pass.hpp"
#include "platform/render/gl_mesh.hpp"
#include "platform/render/gl_program.hpp"
#include "platform/render/gl_shaders.hpp"
#include "platform/render/gl_targets.hpp"
#include "platform/render/light.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/shadow_frustum.hpp"

namespace hm {
namespace {

// The sun that lights a scene without a Light: high, from behind the viewer's left shoulder.
struct Sun {
    Vector3 travel = Vector3(0.35f, -1.0f, 0.45f).normalized();
    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 1;
    Color ambient{0.45f, 0.5f, 0.58f, 1};
    int shadowMode = 0;  // 0 none, 1 hard, 2 soft
    float shadowStrength = 0.6f;
};

Sun FindSun(const std::vector<Scene*>& scenes) {
    Sun sun;
    for (const Scene* scene : scenes) {
        const Light* light = Light::FindSun(*scene);
        if (!light) continue;
        sun.travel = light->node().forward().normalized();
        sun.color = light->color;
        sun.intensity = light->intensity;
        sun.ambient = light->ambientColor;
        sun.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        if (light->shadows != LightShadows::None && RenderSettings::shadowsEnabled()) {
            const bool soft = light->shadows == LightShadows::Soft && RenderSettings::shadows() == ShadowQuality::All;
            sun.shadowMode = soft ? 2 : 1;
        }
        break;
    }
    return sun;
}

// Mesa's CPU rasterisers (llvmpipe, softpipe) pay for every extra sample in full.
bool IsSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}

bool BuildSurfaces(GlProgram (&surfaces)[4]) {
    const char* kinds[4] = {"#define SURFACE_LIT 0\n#define SHADOW_MODE 0\n", "#define SURFACE_LIT 1\n#define SHADOW_MODE 0\n",
                            "#define SURFACE_LIT 1\n#define SHADOW_MODE 1\n", "#define SURFACE_LIT 1\n#define SHADOW_MODE 2\n"};
    for (int i = 0; i < 4; ++i) {
        const std::string fragment = std::string(kinds[i]) + shaders::kSurfaceFragment;
        if (!surfaces[i].Build("surface", shaders::kSurfaceVertex, fragment.c_str())) return false;
    }
    return true;
}

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

WorldBounds CasterBounds(const std::vector<DrawItem>& casters) {
    WorldBounds bounds;
    for (const DrawItem& item : casters)
        if (item.mesh) bounds.AddTransformed(item.mesh->bounds(), item.model);
    return bounds;
}

// Opaque items nearest first, by the far side of their bounds: what stands on the ground is
// drawn before it, so the depth test drops the ground's hidden pixels before they are
// shaded (a CPU rasteriser skips whole blocks of them). Big surfaces thus come last.
void SortFrontToBack(std::vector<DrawItem>& items) {
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        float reach = 0;
        if (items[i].mesh) {
            WorldBounds bounds;
            bounds.AddTransformed(items[i].mesh->bounds(), items[i].model);
            if (!bounds.empty) reach = 0.5f * (bounds.max - bounds.min).magnitude();
        }
        order.emplace_back(items[i].distance + reach, i);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    for (const auto& [key, index] : order) sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}

// The step in world units by which the lean paths' shadow view moves (see ShadowFrustumInput).
constexpr float kSteadyShadowStep = 2;

// The shadow map's side: about one texel per pixel of the frame's longer side (a power of
// two), never more than the configured size. A bigger map only costs time to clear and fill.
int ShadowMapSizeFor(int frameWidth, int frameHeight, int largest) {
    const int wanted = std::max(frameWidth, frameHeight);
    int size = 256;
    while (size < wanted && size < largest) size *= 2;
    return std::min(size, std::max(largest, 1));
}

// What the shadow map was drawn from. When it is the same next frame (nothing that casts
// moved, the light and the camera stayed), the map is still right and is not drawn again.
struct ShadowKey {
    struct Caster {
        const void* source;
        const ProceduralMesh* mesh;
        std::uint64_t version;
        std::size_t vertices, triangles;
        Matrix4 model;
        WorldBounds world;  // where it stands, kept for when its mesh is gone
        bool operator==(const Caster& o) const {
            return mesh == o.mesh && version == o.version && vertices == o.vertices && triangles == o.triangles &&
                   model.m == o.model.m;
        }
    };
    int size = 0;
    Matrix4 lightViewProjection;
    std::vector<Caster> casters;
    bool reusable = false;  // false when a caster is rebuilt every frame

    bool operator==(const ShadowKey& o) const {
        return reusable && o.reusable && size == o.size && lightViewProjection.m == o.lightViewProjection.m &&
               casters == o.casters;
    }
};

ShadowKey::Caster CasterOf(const DrawItem& item) {
    ShadowKey::Caster c{item.source, item.mesh, item.mesh->version(), item.mesh->vertices().size(),
                        item.mesh->triangles().size(), item.model, {}};
    c.world.AddTransformed(item.mesh->bounds(), item.model);
    return c;
}

// The texels of a map of `size` that a box covers seen through `lightViewProjection`, grown by
// two texels for the depth bias's slope and the filter.
PixelRect TexelsOf(const WorldBounds& box, const Matrix4& lightViewProjection, int size) {
    return PixelsOf(box, lightViewProjection, size, size, 2);
}

ShadowKey KeyOf(const std::vector<DrawItem>& casters, const Matrix4& lightViewProjection, int size) {
    ShadowKey key;
    key.size = size;
    key.lightViewProjection = lightViewProjection;
    key.reusable = true;
    for (const DrawItem& item : casters) {
        if (!item.mesh) continue;
        if (item.perFrame) key.reusable = false;
        key.casters.push_back(CasterOf(item));
    }
    return key;
}

// Which shadow casters stand still. A caster is standing when it has drawn the same mesh with
// the same transform for a few frames (or when it is first seen: most of a level never moves);
// the standing ones are drawn into a map kept from frame to frame, the moving ones over a copy
// of it each frame. A guard that stops for a moment joins the kept map only after it has
// settled, so a walk with short pauses does not redraw the kept map at every pause.
class CasterHistory {
public:
    static constexpr int kSettleFrames = 30;

    bool Standing(const DrawItem& item) {
        if (item.perFrame || !item.source) return false;
        auto [it, fresh] = seen_.try_emplace(item.source);
        Entry& e = it->second;
        if (e.frame == frame_) return e.stillFrames >= kSettleFrames;
        const bool same = !fresh && e.mesh == item.mesh && e.version == item.mesh->version() && e.model.m == item.model.m;
        e.stillFrames = fresh ? kSettleFrames : (same ? std::min(e.stillFrames + 1, kSettleFrames) : 0);
        e.mesh = item.mesh;
        e.version = item.mesh->version();
        e.model = item.model;
        e.frame = frame_;
        return e.stillFrames >= kSettleFrames;
    }
    // Forgets the renderers not seen this frame (gone, hidden or no longer casting).
    void EndFrame() {
        std::erase_if(seen_, [this](const auto& entry) { return entry.second.frame != frame_; });
        ++frame_;
    }

private:
    struct Entry {
        const ProceduralMesh* mesh = nullptr;
        std::uint64_t version = 0;
        Matrix4 model;
        int stillFrames = 0;
        std::uint64_t frame = 0;
    };
    std::unordered_map<const void*, Entry> seen_;
    std::uint64_t frame_ = 1;
};

}  // namespace

struct GlRenderer::State {
    GlRendererOptions options;
    // The surface program's kinds: unlit, lit without shadows, with hard and with soft shadows.
    GlProgram surfaces[4];
    GlProgram shadow, sky;
    GlMeshCache meshes;
    GlFrameTarget frame;
    GlFrameTarget scaledView;  // the 3D view at the render scale, when below 1
    GlShadowMap shadowMap;
    GlShadowMap standingMap;  // the standing casters alone (lean paths)
    GlCanvasPass canvases;
    GLuint emptyVertexArray = 0;
    bool built = false;
    int currentShadowMode = 0;
    GLuint currentShadowTexture = 0;
    ShadowKey lastShadow;    // what the shadow map holds now (the old paths)
    ShadowKey lastStanding;  // what the standing map holds now (lean paths)
    // Whether the shadow map is the standing map with the moving casters drawn over it in
    // `movingTexels` (lean paths); false after either was drawn otherwise.
    bool shadowMapFollowsKept = false;
    PixelRect movingTexels;
    CasterHistory casterHistory;
    FrameDamage damage;
    unsigned keptFrame = 0, keptView = 0;  // the targets' generations the last picture is in
    DrawCounts counts;

    const GlMesh& MeshOf(const DrawItem& item) {
        if (item.perFrame) return meshes.Stream(*item.mesh);
        return meshes.Get(*item.mesh, item.owner);
    }

    void Draw(const GlMesh& mesh) {
        mesh.Draw();
        ++counts.draws;
        counts.triangles += mesh.triangles();
    }

    void DrawSky(const Camera& camera) {
        const Color c = camera.backgroundColor;
        sky.Use();
        glUniform3f(sky.Uniform("uHorizon"), c.r, c.g, c.b);
        glUniform3f(sky.Uniform("uZenith"), c.r * 0.72f, c.g * 0.8f, c.b * 0.95f);
        // Drawn after the opaque pass on the far plane, so only the pixels nothing covers
        // are shaded: the ground hides most of the sky, and each pixel costs on a CPU.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    void DrawShadowCasters(const std::vector<DrawItem>& casters, const Matrix4& lightViewProjection) {
        const long trianglesBefore = counts.triangles, drawsBefore = counts.draws;
        shadow.Use();
        glUniformMatrix4fv(shadow.Uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection.m.data());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        for (const DrawItem& item : casters) {
            if (!item.mesh) continue;
            glUniformMatrix4fv(shadow.Uniform("uModel"), 1, GL_FALSE, item.model.m.data());
            Draw(MeshOf(item));
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        counts.shadowTriangles += counts.triangles - trianglesBefore;
        counts.shadowDraws += counts.draws - drawsBefore;
    }

    // The old way: the whole map drawn again whenever anything that casts changed.
    bool DrawWholeShadowMap(const DrawList& list, const Matrix4& shadowMatrix, int mapSize) {
        ShadowKey key = KeyOf(list.shadowCasters, shadowMatrix, mapSize);
        currentShadowTexture = shadowMap.texture();
        lastStanding = {};  // the lean paths' map is not kept up to date meanwhile
        shadowMapFollowsKept = false;
        if (key == lastShadow) return true;  // the map already holds this view
        if (!shadowMap.Begin(mapSize)) return false;
        DrawShadowCasters(list.shadowCasters, shadowMatrix);
        lastShadow = std::move(key);
        return true;
    }

    // What of the kept map still holds: `inKeptMap` tells which of this frame's casters it
    // holds as they are, `gone` covers the kept casters that moved, changed or went. False
    // when none of it holds (the light's view or the map's size changed, or it was never drawn).
    bool KeptMapHolds(const std::vector<DrawItem>& casters, const Matrix4& shadowMatrix, int mapSize,
                      std::vector<bool>& inKeptMap, WorldBounds& gone) const {
        inKeptMap.assign(casters.size(), false);
        gone = {};
        if (!lastStanding.reusable || lastStanding.size != mapSize || standingMap.size() != mapSize ||
            !(lastStanding.lightViewProjection.m == shadowMatrix.m))
            return false;
        std::unordered_multimap<const void*, std::size_t> bySource;
        for (std::size_t i = 0; i < casters.size(); ++i)
            if (casters[i].mesh && !casters[i].perFrame) bySource.emplace(casters[i].source, i);
        for (const ShadowKey::Caster& kept : lastStanding.casters) {
            bool found = false;
            auto [first, last] = bySource.equal_range(kept.source);
            for (auto it = first; it != last; ++it) {
                if (CasterOf(casters[it->second]) == kept) {
                    inKeptMap[it->second] = true;
                    found = true;
                }
            }
            if (!found && !kept.world.empty) {
                gone.Add(kept.world.min);
                gone.Add(kept.world.max);
            }
        }
        return true;
    }

    // Draws the whole kept map again from the casters that stand now; the others are moving.
    bool RedrawKeptMap(const DrawList& list, const Matrix4& shadowMatrix, int mapSize, std::vector<DrawItem>& moving) {
        std::vector<DrawItem> standing;
        for (const DrawItem& item : list.shadowCasters) {
            if (!item.mesh) continue;
            (casterHistory.Standing(item) ? standing : moving).push_back(item);
        }
        if (!standingMap.Begin(mapSize)) return false;
        DrawShadowCasters(standing, shadowMatrix);
        lastStanding = KeyOf(standing, shadowMatrix, mapSize);
        ++counts.standingShadowRedraws;
        return true;
    }

    // Takes the casters that left the kept map out of it: the texels they covered are drawn
    // again from the casters it keeps there, the rest of the map stays as it is.
    void ClearFromKeptMap(const PixelRect& texels, const std::vector<DrawItem>& kept, const Matrix4& shadowMatrix,
                          int mapSize) {
        lastStanding = KeyOf(kept, shadowMatrix, mapSize);
        if (texels.area() == 0 || !standingMap.Bind()) return;
        std::vector<DrawItem> within;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const PixelRect r = TexelsOf(lastStanding.casters[i].world, shadowMatrix, mapSize);
            if (r.Intersects(texels)) within.push_back(kept[i]);
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(texels.x, texels.y, texels.width, texels.height);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawShadowCasters(within, shadowMatrix);
        glDisable(GL_SCISSOR_TEST);
        ++counts.standingShadowRedraws;
    }

    // The standing casters from the kept map, the others over a copy of it. The kept map is
    // drawn again only when the light's view or the map's size changes; a caster that leaves
    // it (moves, changes, goes) is taken out where it stood; a caster that settles meanwhile
    // goes on being drawn with the moving ones until the next whole redraw, so a guard that
    // stops for a while costs no redraw of the map.
    bool DrawStandingAndMovingShadows(const DrawList& list, const Matrix4& shadowMatrix, int mapSize) {
        std::vector<DrawItem> moving;
        std::vector<bool> inKeptMap;
        WorldBounds gone;
        const bool holds = KeptMapHolds(list.shadowCasters, shadowMatrix, mapSize, inKeptMap, gone);
        const PixelRect goneTexels = TexelsOf(gone, shadowMatrix, mapSize);
        // Beyond a quarter of the map, drawing it all again (with the settled casters) pays.
        if (!holds || goneTexels.area() * 4 > static_cast<long>(mapSize) * mapSize) {
            shadowMapFollowsKept = false;
            if (!RedrawKeptMap(list, shadowMatrix, mapSize, moving)) return false;
        } else {
            std::vector<DrawItem> kept;
            for (std::size_t i = 0; i < list.shadowCasters.size(); ++i) {
                const DrawItem& item = list.shadowCasters[i];
                casterHistory.Standing(item);  // keeps each caster's history up to date
                if (!item.mesh) continue;
                (inKeptMap[i] ? kept : moving).push_back(item);
            }
            if (!gone.empty) {
                shadowMapFollowsKept = false;
                ClearFromKeptMap(goneTexels, kept, shadowMatrix, mapSize);
            }
        }
        lastShadow = {};  // the old paths' map is drawn over below
        if (moving.empty()) {
            currentShadowTexture = standingMap.texture();
            return true;
        }
        // Outside the moving casters' texels the map is a copy of the kept one: only the
        // texels they covered last frame and cover now are copied again.
        PixelRect movingNow;
        for (const DrawItem& item : moving) movingNow.Unite(TexelsOf(CasterOf(item).world, shadowMatrix, mapSize));
        PixelRect copied = movingNow;
        copied.Unite(movingTexels);
        const bool copiedInPart = shadowMapFollowsKept && shadowMap.size() == mapSize;
        const bool begun = copiedInPart ? shadowMap.BeginFrom(standingMap, copied.x, copied.y, copied.width, copied.height)
                                        : shadowMap.BeginFrom(standingMap);
        if (!begun) return false;
        shadowMapFollowsKept = true;
        movingTexels = movingNow;
        DrawShadowCasters(moving, shadowMatrix);
        currentShadowTexture = shadowMap.texture();
        return true;
    }

    void SetFrameUniforms(GlProgram& surface, const Camera& camera, const Sun& sun, const Matrix4& shadowMatrix) {
        surface.Use();
        const Vector3 eye = camera.node().position();
        const Vector3 toLight = -sun.travel;
        const Color light = Scaled(sun.color, sun.intensity);
        glUniformMatrix4fv(surface.Uniform("uViewProjection"), 1, GL_FALSE, camera.ViewProjection().m.data());
        glUniformMatrix4fv(surface.Uniform("uShadowMatrix"), 1, GL_FALSE, shadowMatrix.m.data());
        glUniform3f(surface.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
        glUniform3f(surface.Uniform("uLightColor"), light.r, light.g, light.b);
        glUniform3f(surface.Uniform("uAmbient"), sun.ambient.r, sun.ambient.g, sun.ambient.b);
        glUniform3f(surface.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
        glUniform1f(surface.Uniform("uShadowStrength"), sun.shadowStrength);
        const float texel = 1.0f / static_cast<float>(std::max(FramePaths::lean() ? standingMap.size() : shadowMap.size(), 1));
        glUniform2f(surface.Uniform("uShadowTexel"), texel, texel);
        glUniform1i(surface.Uniform("uShadowMap"), 0);
        const Color fog = camera.backgroundColor;
        // Fog only far away, so the far end of a level melts into the sky.
        const float fogEnd = std::min(camera.farClipPlane, 160.0f);
        glUniform3f(surface.Uniform("uFogColor"), fog.r, fog.g, fog.b);
        glUniform2f(surface.Uniform("uFogRange"), fogEnd * 0.45f, fogEnd);
    }

    void SetFrameUniforms(const Camera& camera, const Sun& sun, const Matrix4& shadowMatrix) {
        for (GlProgram& surface : surfaces) SetFrameUniforms(surface, camera, sun, shadowMatrix);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sun.shadowMode ? currentShadowTexture : 0);
        currentShadowMode = sun.shadowMode;
    }

    GlProgram& SurfaceFor(const DrawItem& item) {
        if (!item.lit) return surfaces[0];
        // A renderer that receives no shadows is drawn as if the sun reached it.
        if (!item.receiveShadows || currentShadowMode == 0) return surfaces[1];
        return surfaces[1 + std::clamp(currentShadowMode, 1, 2)];
    }

    // Items in a row that share a program and a face culling switch only what differs.
    // `part`: the pixels of the `width` x `height` target being drawn; an item wholly outside
    // them is not drawn (when they are not the whole target).
    void DrawItems(const std::vector<DrawItem>& items, const Matrix4& viewProjection, const PixelRect& part, int width,
                   int height) {
        const GlProgram* current = nullptr;
        int culling = -1;
        const bool clipped = !(part == PixelRect{0, 0, width, height});
        for (const DrawItem& item : items) {
            if (!item.mesh) continue;
            if (clipped) {
                WorldBounds bounds;
                bounds.AddTransformed(item.mesh->bounds(), item.model);
                if (!PixelsOf(bounds, viewProjection, width, height).Intersects(part)) continue;
            }
            GlProgram& surface = SurfaceFor(item);
            if (&surface != current) {
                surface.Use();
                current = &surface;
            }
            const int cull = item.doubleSided ? 0 : 1;
            if (cull != culling) {
                if (cull) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
                culling = cull;
            }
            glUniformMatrix4fv(surface.Uniform("uModel"), 1, GL_FALSE, item.model.m.data());
            glUniformMatrix4fv(surface.Uniform("uNormalMatrix"), 1, GL_FALSE, item.normalMatrix.m.data());
            glUniform4f(surface.Uniform("uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
            glUniform1i(surface.Uniform("uDoubleSided"), item.doubleSided ? 1 : 0);
            glUniform1f(surface.Uniform("uSpecular"), item.specular);
            Draw(MeshOf(item));
        }
    }

    // One camera's part of the frame, worked out before anything is drawn, so the frame can
    // tell what changed since the last one.
    struct ViewPlan {
        const Camera* camera = nullptr;
        bool first = false;  // the first camera draws the sky
        DrawList list;
        Sun sun;
        Matrix4 shadowMatrix;
        int mapSize = 0;
    };

    ViewPlan PlanView(const std::vector<Scene*>& scenes, const Camera& camera, bool first, const GlFrameTarget& target) {
        ViewPlan plan;
        plan.camera = &camera;
        plan.first = first;
        plan.list = CollectDrawList(scenes, camera, target.height());
        counts.culled += plan.list.culled;
        SortFrontToBack(plan.list.opaque);
        plan.sun = FindSun(scenes);
        plan.mapSize = ShadowMapSizeFor(target.width(), target.height(), options.shadowMapSize);
        if (!plan.sun.shadowMode || plan.list.shadowCasters.empty()) {
            plan.sun.shadowMode = 0;
            return plan;
        }
        ShadowFrustumInput in;
        in.cameraPosition = camera.node().position();
        in.cameraRotation = camera.node().rotation();
        in.fieldOfView = camera.viewFieldOfView();
        in.aspect = camera.aspect();
        in.nearPlane = camera.nearClipPlane;
        in.shadowDistance = std::min(options.shadowDistance, camera.farClipPlane);
        in.lightDirection = plan.sun.travel;
        in.mapSize = plan.mapSize;
        in.casters = CasterBounds(plan.list.shadowCasters);
        if (FramePaths::lean()) in.steadyStep = kSteadyShadowStep;
        plan.shadowMatrix = ShadowViewProjection(in);
        return plan;
    }

    static ViewLook LookOf(const ViewPlan& plan) {
        const Camera& camera = *plan.camera;
        ViewLook look;
        look.camera = &camera;
        look.viewProjection = camera.ViewProjection();
        look.eye = camera.node().position();
        look.background = camera.backgroundColor;
        look.fogEnd = camera.farClipPlane;
        look.drawsSky = plan.first;
        look.sunTravel = plan.sun.travel;
        look.sunLight = Scaled(plan.sun.color, plan.sun.intensity);
        look.ambient = plan.sun.ambient;
        look.shadowMode = plan.sun.shadowMode;
        look.shadowStrength = plan.sun.shadowStrength;
        if (plan.sun.shadowMode) {
            look.shadowMatrix = plan.shadowMatrix;
            look.shadowMapSize = plan.mapSize;
            // The light's view is orthographic: its x row scales world units to [-1, 1].
            const Matrix4& m = plan.shadowMatrix;
            const float perUnit = std::sqrt(m.m[0] * m.m[0] + m.m[4] * m.m[4] + m.m[8] * m.m[8]);
            look.shadowTexelWorld = perUnit > 0 ? 2 / (perUnit * static_cast<float>(std::max(plan.mapSize, 1))) : 0;
        }
        return look;
    }

    // False when the map could not be drawn: the view is then drawn without shadows.
    bool DrawShadows(const ViewPlan& plan) {
        if (!plan.sun.shadowMode) return true;
        const auto start = std::chrono::steady_clock::now();
        const bool drawn = FramePaths::lean() ? DrawStandingAndMovingShadows(plan.list, plan.shadowMatrix, plan.mapSize)
                                              : DrawWholeShadowMap(plan.list, plan.shadowMatrix, plan.mapSize);
        counts.shadowSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return drawn;
    }

    // The view's passes, inside `part` of the target (the rest keeps the last frame's picture).
    void DrawView(const ViewPlan& plan, const Sun& sun, GlFrameTarget& target, const PixelRect& part) {
        const Camera& camera = *plan.camera;
        target.Begin(target.width(), target.height(), options.samples);
        ClipTo(part, target);
        glDepthMask(GL_TRUE);  // a clear writes only what the mask lets through
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        SetFrameUniforms(camera, sun, plan.shadowMatrix);

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        const Matrix4 viewProjection = camera.ViewProjection();
        DrawItems(plan.list.opaque, viewProjection, part, target.width(), target.height());
        if (plan.first) DrawSky(camera);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(plan.list.transparent, viewProjection, part, target.width(), target.height());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        canvases.DrawWorld(camera.ViewProjection(), meshes);
        glDisable(GL_SCISSOR_TEST);
    }

    // Clips the drawing to `part` of the target, or not at all when it is the whole target.
    static void ClipTo(const PixelRect& part, const GlFrameTarget& target) {
        if (part == PixelRect{0, 0, target.width(), target.height()}) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(part.x, part.y, part.width, part.height);
    }
};

GlRenderer::GlRenderer(GlRendererOptions options) : state_(std::make_unique<State>()) {
    state_->options = options;
    if (options.samples < 0) state_->options.samples = IsSoftwareRasteriser() ? 0 : 4;
    state_->built = BuildSurfaces(state_->surfaces) &&
                    state_->shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment) &&
                    state_->sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) && state_->canvases.Build();
    glGenVertexArrays(1, &state_->emptyVertexArray);
}

GlRenderer::~GlRenderer() {
    if (state_->emptyVertexArray) glDeleteVertexArrays(1, &state_->emptyVertexArray);
}

bool GlRenderer::valid() const { return state_->built; }

void GlRenderer::DrawFrame(const std::vector<Scene*>& scenes, int width, int height) {
    State& s = *state_;
    s.counts = {};
    // Below full scale the 3D view is drawn small and stretched over the frame; the canvases
    // are drawn at the frame's own size over it, so text stays sharp.
    const float scale = RenderSettings::renderScale();
    const bool scaled = scale < 1;
    const int frameSamples = scaled ? 0 : s.options.samples;
    if (!s.built || !s.frame.Begin(width, height, frameSamples)) return;
    GlFrameTarget* view = &s.frame;
    if (scaled) {
        const int viewWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
        const int viewHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
        if (s.scaledView.Begin(viewWidth, viewHeight, s.options.samples)) view = &s.scaledView;
    }
    const std::vector<Camera*> cameras = CollectCameras(scenes);
    s.canvases.Collect(scenes);
    std::vector<State::ViewPlan> plans;
    for (const Camera* camera : cameras) plans.push_back(s.PlanView(scenes, *camera, plans.empty(), *view));

    // On the lean paths only what changed since the last frame is drawn again.
    const bool lean = FramePaths::lean();
    const bool kept = lean && s.frame.generation() == s.keptFrame && view->generation() == s.keptView;
    s.damage.Begin(width, height, view->width(), view->height(), kept);
    for (const State::ViewPlan& plan : plans) s.damage.AddView(State::LookOf(plan), plan.list, s.canvases.world());
    s.damage.AddScreenCanvases(s.canvases.screen());
    const PixelRect framePart = lean ? s.damage.FrameRect() : PixelRect{0, 0, width, height};
    const PixelRect viewPart = lean ? s.damage.ViewRect() : PixelRect{0, 0, view->width(), view->height()};
    s.counts.viewWidth = view->width();
    s.counts.viewHeight = view->height();
    s.counts.framePixels = static_cast<long>(width) * height;
    s.counts.redrawnPixels = framePart.area();
    if (framePart.empty()) {
        // Nothing changed: the last picture stands (its shadow maps too).
        s.damage.End();
        return;
    }

    if (cameras.empty()) {
        State::ClipTo(viewPart, *view);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    bool shadowsFailed = false;
    for (const State::ViewPlan& plan : plans) {
        Sun sun = plan.sun;
        if (!s.DrawShadows(plan)) {
            sun.shadowMode = 0;
            shadowsFailed = true;
        }
        s.DrawView(plan, sun, *view, viewPart);
    }
    if (view != &s.frame) {
        view->Resolve();
        s.frame.Begin(width, height, frameSamples);
        State::ClipTo(framePart, s.frame);
        view->BlitInto(s.frame);
        glDisable(GL_SCISSOR_TEST);
    }
    s.frame.Begin(width, height, frameSamples);
    State::ClipTo(framePart, s.frame);
    s.canvases.DrawScreen(width, height, s.meshes, framePart, lean ? &s.damage.ScreenShapeRects() : nullptr);
    glDisable(GL_SCISSOR_TEST);
    s.frame.Resolve();
    s.meshes.EndFrame();
    s.casterHistory.EndFrame();
    std::tie(s.counts.uploads, s.counts.uploadBytes) = s.meshes.TakeUploads();
    glBindVertexArray(0);
    s.damage.End();
    // The next frame compares with this picture only when it was drawn as planned.
    if (!lean || shadowsFailed) s.damage.Forget();
    s.keptFrame = s.frame.generation();
    s.keptView = view->generation();
}

const DrawCounts& GlRenderer::LastCounts() const { return state_->counts; }

Image GlRenderer::ReadFrame() { return state_->frame.Read(); }

void GlRenderer::Present(const PlayedArea& area, int windowWidth, int windowHeight) {
    state_->frame.BlitToWindow(area, windowWidth, windowHeight);
}

}  // namespace hm

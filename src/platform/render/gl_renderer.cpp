#include "platform/render/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_list.hpp"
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

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

struct GlRenderer::State {
    GlRendererOptions options;
    GlProgram surface, shadow, sky;
    GlMeshCache meshes;
    GlFrameTarget frame;
    GlShadowMap shadowMap;
    GlCanvasPass canvases;
    GLuint emptyVertexArray = 0;
    bool built = false;
    float currentShadowStrength = 0;

    const GlMesh& MeshOf(const DrawItem& item) {
        if (item.perFrame) return meshes.Stream(*item.mesh);
        return meshes.Get(*item.mesh, item.owner);
    }

    void DrawSky(const Camera& camera) {
        const Color c = camera.backgroundColor;
        sky.Use();
        glUniform3f(sky.Uniform("uHorizon"), c.r, c.g, c.b);
        glUniform3f(sky.Uniform("uZenith"), c.r * 0.72f, c.g * 0.8f, c.b * 0.95f);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    void DrawShadowMap(const DrawList& list, const Matrix4& lightViewProjection) {
        shadow.Use();
        glUniformMatrix4fv(shadow.Uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection.m.data());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        for (const DrawItem& item : list.shadowCasters) {
            if (!item.mesh) continue;
            glUniformMatrix4fv(shadow.Uniform("uModel"), 1, GL_FALSE, item.model.m.data());
            MeshOf(item).Draw();
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void SetFrameUniforms(const Camera& camera, const Sun& sun, const Matrix4& shadowMatrix) {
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
        glUniform1i(surface.Uniform("uShadowMode"), sun.shadowMode);
        glUniform1f(surface.Uniform("uShadowStrength"), sun.shadowStrength);
        const float texel = 1.0f / static_cast<float>(std::max(shadowMap.size(), 1));
        glUniform2f(surface.Uniform("uShadowTexel"), texel, texel);
        glUniform1i(surface.Uniform("uShadowMap"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sun.shadowMode ? shadowMap.texture() : 0);
        const Color fog = camera.backgroundColor;
        // Fog only far away, so the far end of a level melts into the sky.
        const float fogEnd = std::min(camera.farClipPlane, 160.0f);
        glUniform3f(surface.Uniform("uFogColor"), fog.r, fog.g, fog.b);
        glUniform2f(surface.Uniform("uFogRange"), fogEnd * 0.45f, fogEnd);
    }

    void DrawItems(const std::vector<DrawItem>& items) {
        for (const DrawItem& item : items) {
            if (!item.mesh) continue;
            if (item.doubleSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            glUniformMatrix4fv(surface.Uniform("uModel"), 1, GL_FALSE, item.model.m.data());
            glUniformMatrix4fv(surface.Uniform("uNormalMatrix"), 1, GL_FALSE, item.normalMatrix.m.data());
            glUniform4f(surface.Uniform("uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
            glUniform1i(surface.Uniform("uLit"), item.lit ? 1 : 0);
            glUniform1i(surface.Uniform("uDoubleSided"), item.doubleSided ? 1 : 0);
            glUniform1f(surface.Uniform("uSpecular"), item.specular);
            // A renderer that receives no shadows is drawn as if the sun reached it.
            glUniform1f(surface.Uniform("uShadowStrength"), item.receiveShadows ? currentShadowStrength : 0.0f);
            MeshOf(item).Draw();
        }
    }

    void DrawCamera(const std::vector<Scene*>& scenes, const Camera& camera, bool first) {
        const DrawList list = CollectDrawList(scenes, camera);
        Sun sun = FindSun(scenes);
        Matrix4 shadowMatrix;
        if (sun.shadowMode && !list.shadowCasters.empty() && shadowMap.Begin(options.shadowMapSize)) {
            ShadowFrustumInput in;
            in.cameraPosition = camera.node().position();
            in.cameraRotation = camera.node().rotation();
            in.fieldOfView = camera.fieldOfView;
            in.aspect = camera.aspect();
            in.nearPlane = camera.nearClipPlane;
            in.shadowDistance = std::min(options.shadowDistance, camera.farClipPlane);
            in.lightDirection = sun.travel;
            in.mapSize = options.shadowMapSize;
            const Matrix4 lightViewProjection = ShadowViewProjection(in);
            DrawShadowMap(list, lightViewProjection);
            shadowMatrix = lightViewProjection;
        } else {
            sun.shadowMode = 0;
        }
        frame.Begin(frame.width(), frame.height(), options.samples);
        if (first) DrawSky(camera);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        SetFrameUniforms(camera, sun, shadowMatrix);
        currentShadowStrength = sun.shadowStrength;

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        DrawItems(list.opaque);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(list.transparent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        canvases.DrawWorld(camera.ViewProjection(), meshes);
    }

};

GlRenderer::GlRenderer(GlRendererOptions options) : state_(std::make_unique<State>()) {
    state_->options = options;
    if (options.samples < 0) state_->options.samples = IsSoftwareRasteriser() ? 0 : 4;
    state_->built = state_->surface.Build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment) &&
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
    if (!s.built || !s.frame.Begin(width, height, s.options.samples)) return;
    const std::vector<Camera*> cameras = CollectCameras(scenes);
    s.canvases.Collect(scenes);
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool first = true;
    for (const Camera* camera : cameras) {
        s.DrawCamera(scenes, *camera, first);
        first = false;
    }
    s.frame.Begin(width, height, s.options.samples);
    s.canvases.DrawScreen(width, height, s.meshes);
    s.frame.Resolve();
    s.meshes.EndFrame();
    glBindVertexArray(0);
}

Image GlRenderer::ReadFrame() { return state_->frame.Read(); }

void GlRenderer::Present(int windowWidth, int windowHeight) { state_->frame.BlitToWindow(windowWidth, windowHeight); }

}  // namespace hm

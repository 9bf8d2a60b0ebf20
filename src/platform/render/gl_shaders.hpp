// The renderer's GLSL, written once for OpenGL ES 3.0 (GlProgram adds the version line).
#pragma once

namespace hm::shaders {

// Lit and unlit surfaces: sun light with soft shadows, sky and ground ambient, a touch of
// highlight for shiny materials, a rim that keeps silhouettes readable, and distance fog.
inline constexpr const char* kSurfaceVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vColor = aColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Built once per kind of surface (SURFACE_LIT 0 or 1, SHADOW_MODE 0 none, 1 hard, 2 soft):
// a software rasteriser runs both sides of every branch, even on a uniform, so each
// variant holds only the work it needs.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform int uDoubleSided;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uSpecular;
uniform float uShadowStrength;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

#if SURFACE_LIT && SHADOW_MODE > 0
float SunVisibility(vec3 normal) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(normal, uToLight), 0.0, 1.0);
    float depth = p.z - (0.0008 + 0.0025 * slope);
#if SHADOW_MODE == 1
    return texture(uShadowMap, vec3(p.xy, depth));
#else
    // Four filtered taps (each already a bilinear 2x2 comparison) soften the edge over about
    // four texels at a fraction of the cost of a wide kernel.
    vec2 d = 1.2 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), depth)) +
                texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), depth));
    return sum * 0.25;
#endif
}
#endif

void main() {
    vec4 base = uColor * vColor;
    vec3 color = base.rgb;
#if SURFACE_LIT
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    if (uDoubleSided == 1 && dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
#if SHADOW_MODE > 0
    float visible = diffuse > 0.0 ? SunVisibility(n) : 1.0;
    visible = mix(1.0, visible, uShadowStrength);
#else
    float visible = 1.0;
#endif
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 halfway = normalize(uToLight + toEye);
    float highlight = uSpecular * pow(max(dot(n, halfway), 0.0), 8.0 + 88.0 * uSpecular);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
    color = base.rgb * (ambient + uLightColor * diffuse * visible) + uLightColor * highlight * visible + rim * uAmbient;
    // A soft shoulder instead of clipping: sunlit pale surfaces keep their colour.
    color = vec3(1.0) - exp(-1.5 * color);
#endif
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uCameraPosition));
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

inline constexpr const char* kShadowVertex = R"(
in vec3 aPosition;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The sky behind everything: the camera's background colour at the horizon, deeper above.
inline constexpr const char* kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = corner.y;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uHorizon, uZenith, clamp(vHeight, 0.0, 1.0)), 1.0); }
)";

// Canvases: flat coloured quads and text glyphs in screen pixels. uTexture holds the font
// atlas's coverage in its red channel; solid quads sample a white texel.
inline constexpr const char* kCanvasVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aNormal.xy;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r); }
)";

}  // namespace hm::shaders

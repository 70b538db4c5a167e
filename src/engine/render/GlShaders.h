/*
 * Holds the GLSL bodies of the mesh, shadow, sky and UI programs, without the version line that
 * GlProgram puts in front. GlRenderer sets the uniforms by name and the attributes by location, so
 * both sides have to change together; a uniform name that isn't found gives location -1, and GL
 * ignores writes to it without an error. The mesh program's uShadowMatrix must be the matrix that
 * the shadow program got as uViewProjection, or lookups miss the stored depths.
 */
#pragma once

namespace engine::shaders {

// Lit, fogged, shadowed, instanced meshes. Colours are authored in sRGB;
// light adds up in linear space and the result is encoded back.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUvTransform;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // world units: about two shadow texels
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec3 vShadow;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(iModel))) * aNormal;
  vec2 uv = aUv;
  if (iEmission.a > 0.5) {
    // Metres on the face's main plane, so walls of any size tile alike.
    vec3 a = abs(normalize(vNormal));
    uv = a.x > a.y && a.x > a.z ? world.zy : (a.y > a.z ? world.xz : world.xy);
  }
  vUv = uv * iUvTransform.xy + iUvTransform.zw;
  vColor = iColor;
  vEmission = iEmission.rgb;
  // Looking up the map a little off the surface keeps faces from shadowing themselves.
  vec4 s = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
  vShadow = s.xyz / s.w * 0.5 + 0.5;
  gl_Position = uViewProjection * world;
}
)";

// Ambient light runs from uAmbientGround on faces pointing down to uAmbient on faces pointing up,
// half of each on walls. Only the sun is scaled by Sunlit; the flash reaches shadowed faces and
// gives 45% even to those turned away. Shadows fade near the map's border: 0.02 from the edge
// gives 0.02 * 20 = 40% strength, 0.05 or more the full strength. Fog is mixed before encoding:
// with a range of 10 to 50, a point at distance 30 keeps (50 - 30) / 40 = half its colour. The
// 0.001 avoids dividing by zero when both ends are equal.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec3 vShadow;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadow;  // texel size in the map, on/off
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;  // linear, times intensity
uniform vec3 uFlashDirection;
uniform vec3 uFlashColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientGround;
uniform vec4 uFog;  // rgb colour, a on/off
uniform vec2 uFogRange;
layout(location = 0) out vec4 outColor;

vec3 Linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// Four filtered taps (each a 2x2 comparison) soften the edge; it fades out
// towards the border of the map.
float Sunlit() {
  if (uShadow.y < 0.5) return 1.0;
  vec3 p = vShadow;
  vec2 edge = min(p.xy, 1.0 - p.xy);
  if (min(edge.x, edge.y) <= 0.0 || p.z >= 1.0) return 1.0;
  float t = uShadow.x;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-t, -t), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t, -t), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-t, t), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t, t), p.z));
  return mix(1.0, lit * 0.25, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));
}

void main() {
  vec4 texel = texture(uTexture, vUv);
  vec3 albedo = Linear(vColor.rgb * texel.rgb);
  vec3 n = normalize(vNormal);
  vec3 light = mix(Linear(uAmbientGround), Linear(uAmbient), n.y * 0.5 + 0.5);
  light += uLightColor * max(dot(n, -uLightDirection), 0.0) * Sunlit();
  light += uFlashColor * (0.45 + 0.55 * max(dot(n, -uFlashDirection), 0.0));
  vec3 rgb = albedo * light + Linear(vEmission);
  if (uFog.a > 0.5) {
    float d = distance(vWorld, uEye);
    float keep = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    rgb = mix(Linear(uFog.rgb), rgb, keep);
  }
  outColor = vec4(pow(rgb, vec3(1.0 / 2.2)), vColor.a * texel.a);
}
)";

// Depth only, into the sun's shadow map.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0)); }
)";

// Empty because depth is written without any shader output, and the shadow framebuffer has no
// colour buffer.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// A full-screen triangle; colour by the height of the view direction.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vDirection = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 0.999, 1.0);
}
)";

// Both branches give uHorizon at h = 0, so no seam shows. Upwards the power of 0.6 leaves the
// horizon colour quickly: h = 0.5 is already 66% uTop. Downwards it darkens to 70% of the horizon
// colour, reached at h = -0.25. Colours are mixed as authored, with no linear step; full fog in
// the mesh shader also comes out as authored, so equal fog and horizon colours meet.
inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec4 uTop;
uniform vec4 uHorizon;
layout(location = 0) out vec4 outColor;
void main() {
  float h = normalize(vDirection).y;
  vec3 below = uHorizon.rgb * 0.7;
  vec3 rgb = h >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(h, 0.6)) : mix(uHorizon.rgb, below, min(-h * 4.0, 1.0));
  outColor = vec4(rgb, 1.0);
}
)";

// Screen-space UI: pixels, origin top left.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Multiplies the colours as authored, with no linear step. Alpha isn't multiplied into the colour,
// which is what the blend function in DrawUi expects.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace engine::shaders

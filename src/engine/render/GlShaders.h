#pragma once

namespace engine::shaders {

// Lit, fogged, instanced meshes.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUvTransform;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(iModel))) * aNormal;
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vColor = iColor;
  vEmission = iEmission.rgb;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFog;  // rgb colour, a on/off
uniform vec2 uFogRange;
layout(location = 0) out vec4 outColor;
void main() {
  vec4 albedo = vColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
  vec3 rgb = albedo.rgb * light + vEmission;
  if (uFog.a > 0.5) {
    float d = distance(vWorld, uEye);
    float keep = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    rgb = mix(uFog.rgb, rgb, keep);
  }
  outColor = vec4(rgb, albedo.a);
}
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

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace engine::shaders

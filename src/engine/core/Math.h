#pragma once
// Maths types of the engine. Left-handed, Y up: +Z forward, +X right.
// Angles in public APIs are degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation by Euler angles in degrees, applied z, then x, then y.
Quat Euler(const Vec3& degrees);
Quat AngleAxis(float degrees, const Vec3& axis);
Vec3 EulerAngles(const Quat& q);  // degrees, each in [0, 360)

// The rotation whose forward is `forward` and whose up is as close to `up` as
// it can be; `ifZero` when forward has no length.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp, const Quat& ifZero = Identity());
// The same for a forward of length 1 as LookRotation divides it to: all it
// depends on, for callers that keep the answer while forward stays the same.
Quat LookRotationUnit(const Vec3& forward, const Vec3& up = kUp);

// A quaternion read from stored data; all four components 0 means identity.
Quat QuatFromStored(float x, float y, float z, float w);

float Distance(const Vec3& a, const Vec3& b);
float Clamp01(float v);

}  // namespace engine

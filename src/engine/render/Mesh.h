#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

namespace engine {

// The built-in meshes; composite models are prefabs of these.
enum class EMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad, Cone };
inline constexpr int kMeshCount = 7;

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

// Unit-sized, centred on the origin: box, sphere, capsule (height 2),
// cylinder (height 2) and cone (height 2, point up) of diameter 1; plane
// 10 x 10 facing up; quad 1 x 1 facing -Z, towards a camera that looks
// along +Z.
const MeshData& BuiltinMesh(EMesh mesh);

const char* MeshName(EMesh mesh);
std::optional<EMesh> ParseMesh(std::string_view name);

// Meshes are named in scene files: "box", "sphere", ...
template <>
struct FieldCodec<EMesh> {
  static void Read(const Json& j, EMesh& v, LoadContext& ctx, const std::string& where);
  static void Copy(const EMesh& src, EMesh& dst, const CloneMap&) { dst = src; }
  static Json Write(const EMesh& v) { return MeshName(v); }
};

}  // namespace engine

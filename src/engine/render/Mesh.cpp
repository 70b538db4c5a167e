/*
 * Builds the built-in meshes as vertex and index lists and maps them to and from their names. Flat
 * shapes are put together by AddQuad, round ones by Lathe, which turns a profile of points and
 * normals about the Y axis. BuiltinMesh builds the whole set on its first call and then hands out
 * references to it. The enum, the name table and the mesh array are tied together only by their
 * order.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Indexed by the value of EMesh, so the order must match the enum.
constexpr std::array<const char*, kMeshCount> kNames = {"box",   "sphere", "capsule", "cylinder",
                                                        "plane", "quad",   "cone"};

// right and up are half extents: the 5s in Plane give a side of 10.
void AddQuad(MeshData& m, Vec3 centre, Vec3 right, Vec3 up, Vec3 normal) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({centre - right - up, normal, {0, 0}});
  m.vertices.push_back({centre + right - up, normal, {1, 0}});
  m.vertices.push_back({centre + right + up, normal, {1, 1}});
  m.vertices.push_back({centre - right + up, normal, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
  MeshData m;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {1.0f, -1.0f}) {
      const Vec3 n = axes[a] * s;
      const Vec3 u = axes[(a + 1) % 3] * 0.5f;
      // This choice makes u cross v equal n, so all six faces wind the same way seen from outside.
      const Vec3 v = glm::cross(n, axes[(a + 1) % 3]) * 0.5f;
      AddQuad(m, n * 0.5f, u, v, n);
    }
  return m;
}

// A surface of revolution about Y: profile points (radius, y) with normals.
MeshData Lathe(const std::vector<std::pair<Vec2, Vec2>>& profile, int segments) {
  MeshData m;
  const int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r) {
    const auto [p, n] = profile[r];
    // The last column repeats the first position with u = 1. Without it the final strip would run
    // the texture backwards from 23/24 to 0. The v coordinate needs at least two rings.
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * s / segments;
      const float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({{p.x * c, p.y, p.x * sn},
                            glm::normalize(Vec3(n.x * c, n.y, n.x * sn)),
                            {float(s) / segments, float(r) / (rings - 1)}});
    }
  }
  const uint32_t row = segments + 1;
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // With 24 segments a row has 25 vertices, so ring 1, segment 0 gives triangles 25, 50, 26
      // and 26, 50, 51.
      const uint32_t i = r * row + s;
      m.indices.insert(m.indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
    }
  return m;
}

// Half-circle of radius r around (0, cy), from angle a0 to a1 (radians from +Y).
void Arc(std::vector<std::pair<Vec2, Vec2>>& out, float r, float cy, float a0, float a1, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * i / steps;
    const Vec2 n{std::sin(a), std::cos(a)};
    out.push_back({{r * n.x, cy + r * n.y}, n});
  }
}

MeshData Sphere() {
  std::vector<std::pair<Vec2, Vec2>> profile;
  Arc(profile, 0.5f, 0, glm::pi<float>(), 0, 16);
  return Lathe(profile, 24);
}

MeshData Capsule() {
  std::vector<std::pair<Vec2, Vec2>> profile;
  // The first arc ends at radius 0.5, y = -0.5 and the second starts at radius 0.5, y = 0.5; Lathe
  // joins them into the straight wall.
  Arc(profile, 0.5f, -0.5f, glm::pi<float>(), glm::half_pi<float>(), 8);
  Arc(profile, 0.5f, 0.5f, glm::half_pi<float>(), 0, 8);
  return Lathe(profile, 24);
}

MeshData Cylinder() {
  // Separate rings for the caps keep their normals flat.
  const std::vector<std::pair<Vec2, Vec2>> profile = {
      {{0, -1}, {0, -1}}, {{0.5f, -1}, {0, -1}}, {{0.5f, -1}, {1, 0}},
      {{0.5f, 1}, {1, 0}}, {{0.5f, 1}, {0, 1}},  {{0, 1}, {0, 1}}};
  return Lathe(profile, 24);
}

MeshData Cone() {
  // The side runs by (-0.5, 2) from rim to tip, and (2, 0.5) is perpendicular to it: -1 + 1 = 0.
  const Vec2 side = glm::normalize(Vec2(2, 0.5f));
  const std::vector<std::pair<Vec2, Vec2>> profile = {
      {{0, -1}, {0, -1}}, {{0.5f, -1}, {0, -1}}, {{0.5f, -1}, side}, {{0, 1}, side}};
  return Lathe(profile, 24);
}

MeshData Plane() {
  MeshData m;
  AddQuad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
  return m;
}

MeshData Quad() {
  MeshData m;
  AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
  return m;
}

}  // namespace

const MeshData& BuiltinMesh(EMesh mesh) {
  // Listed in the order of EMesh. The references stay valid until the program exits.
  static const std::array<MeshData, kMeshCount> meshes = {Box(), Sphere(), Capsule(), Cylinder(), Plane(), Quad(), Cone()};
  return meshes[static_cast<int>(mesh)];
}

const char* MeshName(EMesh mesh) { return kNames[static_cast<int>(mesh)]; }

std::optional<EMesh> ParseMesh(std::string_view name) {
  for (int i = 0; i < kMeshCount; ++i)
    if (name == kNames[i]) return static_cast<EMesh>(i);
  return std::nullopt;
}

void FieldCodec<EMesh>::Read(const Json& j, EMesh& v, LoadContext& ctx, const std::string& where) {
  std::optional<EMesh> mesh;
  if (j.is_string()) mesh = ParseMesh(j.get<std::string>());
  // Fail must not return here, since mesh is empty and is dereferenced next.
  if (!mesh) ctx.Fail(where, "expected a mesh name (box, sphere, capsule, cylinder, plane, quad, cone), got " + ShownJson(j));
  v = *mesh;
}

}  // namespace engine

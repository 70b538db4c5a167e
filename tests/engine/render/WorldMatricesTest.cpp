// The frame's table of parents' matrices gives what each transform's own
// walk up its parents gives, also when parents share a slot of the table.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/WorldMatrices.h"

namespace engine {
namespace {

void ExpectNear(const Mat4& a, const Mat4& b, const std::string& what) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) ASSERT_NEAR(a[c][r], b[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
}

TEST(WorldMatrices, MatchTheTransformsOwnMatrices) {
  Engine e;
  std::vector<SceneObject*> all;
  // Many more parents than the table has slots, four levels deep, turned,
  // scaled unevenly and moved.
  for (int u = 0; u < 400; ++u) {
    SceneObject* parent = nullptr;
    for (int depth = 0; depth < 4; ++depth) {
      SceneObject& o = e.CreateObject("part", parent);
      const float f = float(u * 4 + depth);
      o.GetTransform().SetLocalPosition({f * 0.1f, depth * 0.5f - 1, -f * 0.03f});
      o.GetTransform().SetLocalEulerAngles({f * 7, f * 13, depth * 20.0f});
      o.GetTransform().SetLocalScale({1 + depth * 0.2f, 0.5f + (u % 3) * 0.5f, 1});
      all.push_back(&o);
      parent = &o;
    }
  }
  WorldMatrices worlds;
  for (int pass = 0; pass < 2; ++pass) {
    worlds.Clear();
    // Leaves first, then everything in an order that jumps between units.
    for (size_t i = 3; i < all.size(); i += 4)
      ExpectNear(worlds.Of(all[i]->GetTransform()), all[i]->GetTransform().LocalToWorldMatrix(), "leaf");
    for (size_t k = 0; k < all.size(); ++k) {
      const size_t i = k * 97 % all.size();
      ExpectNear(worlds.Of(all[i]->GetTransform()), all[i]->GetTransform().LocalToWorldMatrix(), "part");
    }
    // Cleared between frames, moved parents are seen.
    for (size_t i = 0; i < all.size(); i += 4) all[i]->GetTransform().SetLocalPosition({1, 2, 3});
  }
}

}  // namespace
}  // namespace engine

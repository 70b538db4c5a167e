// Instantiate copies only registered fields: every prefab the game ships is
// cloned here and every registered field of every component compared, first
// as loaded and then with each plain value changed from what the file says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/SceneLoader.h"

using namespace engine;

namespace {

std::vector<std::string> ShippedPrefabs() {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(HH_ASSET_DIR "/prefabs"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Another value of the same kind: numbers move, flags flip, texts grow;
// references (written as "@name" or null) and calls stay as they are.
Json Changed(const Json& v) {
  if (v.is_boolean()) return !v.get<bool>();
  if (v.is_number_integer()) return v.get<long long>() + 1;
  if (v.is_number()) return v.get<double>() + 0.5;
  if (v.is_string() && v.get<std::string>().rfind('@', 0) != 0) return v.get<std::string>() + "~";
  if (v.is_array()) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(Changed(e));
    return a;
  }
  return v;
}

// Walks both trees side by side and compares what the registry knows.
void ExpectSameTree(const SceneObject& src, const SceneObject& copy, const std::string& path) {
  EXPECT_EQ(copy.Name(), src.Name()) << path;
  EXPECT_EQ(copy.ActiveSelf(), src.ActiveSelf()) << path;
  ASSERT_EQ(copy.Components().size(), src.Components().size()) << path;
  for (size_t i = 0; i < src.Components().size(); ++i) {
    const Component& a = *src.Components()[i];
    const Component& b = *copy.Components()[i];
    ASSERT_NE(a.Type(), nullptr) << path;
    ASSERT_EQ(b.Type(), a.Type()) << path;
    EXPECT_EQ(b.Enabled(), a.Enabled()) << path << " " << a.Type()->name;
    for (auto& f : a.Type()->fields)
      EXPECT_EQ(f.write(b), f.write(a)) << path << ":" << a.Type()->name << "." << f.name;
  }
  ASSERT_EQ(copy.ChildCount(), src.ChildCount()) << path;
  for (size_t i = 0; i < src.ChildCount(); ++i)
    ExpectSameTree(*src.GetChild(i), *copy.GetChild(i), path + "/" + src.GetChild(i)->Name());
}

void ChangeEveryPlainField(SceneObject& o) {
  LoadContext ctx("changed");
  for (auto& c : o.Components())
    for (auto& f : c->Type()->fields) {
      const Json was = f.write(*c), now = Changed(was);
      if (now == was) continue;
      try {
        f.read(*c, now, ctx, f.name);
      } catch (const SceneError&) {
        f.read(*c, was, ctx, f.name);  // a name from a fixed set ("box"), not a free text
      }
    }
  for (size_t i = 0; i < o.ChildCount(); ++i) ChangeEveryPlainField(*o.GetChild(i));
}

class EveryPrefab : public testing::TestWithParam<std::string> {};

TEST_P(EveryPrefab, ClonesWithEveryRegisteredFieldOfEveryComponent) {
  Engine e;
  SceneObject& root = SpawnPrefab(e, GetParam());
  ExpectSameTree(root, e.Instantiate(root), GetParam());
  ChangeEveryPlainField(root);
  ExpectSameTree(root, e.Instantiate(root), GetParam() + " (changed)");
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryPrefab, testing::ValuesIn(ShippedPrefabs()),
                         [](const auto& info) { return info.param; });

}  // namespace

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "PhysicsScene.h"

namespace physicstest {
namespace {

// Colliders of one kind and size share one Bullet shape. A change of one,
// or its end, must leave the other as it was, and each must be hit as a
// collider made alone with its size is.
struct Kind {
  const char* name;
  std::function<void(SceneObject&)> add;
  std::function<void(Collider&)> grow;
};

Collider& Add(const Kind& kind, Engine& engine, const char* name, float x) {
  SceneObject& o = engine.CreateObject(name);
  o.GetTransform().SetPosition({x, 0, 0});
  kind.add(o);
  return *o.GetComponent<Collider>();
}

float CastDownAt(Engine& engine, float x) {
  Step(engine);
  return engine.System<PhysicsWorld>().SphereCast({x, 5, 0.1f}, {x, -5, 0.1f}, 0.1f);
}

class SharedShapeTest : public ::testing::TestWithParam<Kind> {};

TEST_P(SharedShapeTest, AChangeOrEndOfOneLeavesItsTwinAsItWas) {
  Engine alone;
  Collider& single = Add(GetParam(), alone, "Single", 0);
  const float small = CastDownAt(alone, 0);
  GetParam().grow(single);
  const float grown = CastDownAt(alone, 0);
  ASSERT_LT(grown, small);

  Engine engine;
  Collider& first = Add(GetParam(), engine, "First", 0);
  Add(GetParam(), engine, "Second", 10);
  EXPECT_EQ(CastDownAt(engine, 0), small);
  EXPECT_EQ(CastDownAt(engine, 10), small);
  GetParam().grow(first);
  EXPECT_EQ(CastDownAt(engine, 0), grown);
  EXPECT_EQ(CastDownAt(engine, 10), small);
  engine.Destroy(&first.GameObject());
  EXPECT_EQ(CastDownAt(engine, 0), 1);
  EXPECT_EQ(CastDownAt(engine, 10), small);
  Add(GetParam(), engine, "Third", 20);
  EXPECT_EQ(CastDownAt(engine, 20), small);
}

Kind Capsule(int axis) {
  return {axis == 0 ? "CapsuleX" : axis == 1 ? "CapsuleY" : "CapsuleZ",
          [axis](SceneObject& o) { o.AddComponent<CapsuleCollider>().direction = axis; },
          [](Collider& c) {
            auto& capsule = static_cast<CapsuleCollider&>(c);
            capsule.radius = 1.5f;
            capsule.height = 4;
          }};
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SharedShapeTest,
    ::testing::Values(Kind{"Box", [](SceneObject& o) { o.AddComponent<BoxCollider>(); },
                           [](Collider& c) { static_cast<BoxCollider&>(c).size = {1, 3, 1}; }},
                      Kind{"Sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>(); },
                           [](Collider& c) { static_cast<SphereCollider&>(c).radius = 1.5f; }},
                      Capsule(0), Capsule(1), Capsule(2)),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physicstest

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "PhysicsScene.h"

namespace physicstest {
namespace {

// A trigger that starts between two steps stops nothing and meets nothing
// until the next step, where it pairs with what it overlaps as if it had
// been in the world since it started.

struct JoinCase {
  const char* name;
  // Makes the volume over the walker's way, on its own or on a child of `unit`.
  SceneObject& (*make)(Engine& engine, SceneObject& unit);
};

SceneObject& StaticBox(Engine& engine, SceneObject&) { return AddBox(engine, "Volume", {1, 1, 0}, {1, 2, 1}, true); }

SceneObject& FlyingSphere(Engine& engine, SceneObject&) {
  SceneObject& o = engine.CreateObject("Volume");
  o.GetTransform().SetPosition({1, 1, 0});
  o.AddComponent<Rigidbody>().useGravity = false;
  auto& sphere = o.AddComponent<SphereCollider>();
  sphere.radius = 0.5f;
  sphere.isTrigger = true;
  return o;
}

// Another unit's hit volume, reaching over the walker's way.
SceneObject& OthersWeapon(Engine& engine, SceneObject& other) {
  SceneObject& o = engine.CreateObject("Volume", &other);
  o.GetTransform().SetLocalPosition({-2, 0, 0});
  auto& blade = o.AddComponent<BoxCollider>();
  blade.size = {1, 1, 1};
  blade.isTrigger = true;
  return o;
}

struct Outcome {
  Vec3 walked;
  float cast;
  Events walker, volume;
};

Outcome StartBetweenSteps(const JoinCase* volumeCase) {
  Engine engine;
  AddBox(engine, "Ground", {0, -0.5f, 0}, {40, 1, 40});
  CharacterController& walker = AddController(engine, "Walker", {0, 1.08f, 0});
  auto& walkerLog = walker.GameObject().AddComponent<TriggerLog>();
  CharacterController& other = AddController(engine, "Other", {3, 1.08f, 0});
  Step(engine);
  std::shared_ptr<Events> volumeEvents = std::make_shared<Events>();
  if (volumeCase) {
    volumeEvents = volumeCase->make(engine, other.GameObject()).AddComponent<TriggerLog>().events;
    engine.Frame(0);  // it starts, with no step
  }
  Outcome out;
  walker.Move({0.6f, 0, 0});
  out.walked = walker.GetTransform().Position();
  out.cast = engine.System<PhysicsWorld>().SphereCast({1, 3, 0}, {1, -3, 0}, 0.1f);
  Step(engine);
  out.walker = *walkerLog.events;
  out.volume = *volumeEvents;
  return out;
}

class TriggerJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(TriggerJoinTest, StopsNothingBeforeTheNextStepAndPairsAtIt) {
  const Outcome without = StartBetweenSteps(nullptr);
  const Outcome with = StartBetweenSteps(&GetParam());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(with.walked[k], without.walked[k]) << "axis " << k;
  EXPECT_EQ(with.cast, without.cast);
  EXPECT_EQ(with.walker, (Events{"enter Volume"}));
  EXPECT_EQ(with.volume, (Events{"enter Walker"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerJoinTest,
                         ::testing::Values(JoinCase{"StaticBox", StaticBox}, JoinCase{"FlyingSphere", FlyingSphere},
                                           JoinCase{"OthersWeapon", OthersWeapon}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest

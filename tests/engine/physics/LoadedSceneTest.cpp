/*
 * Checks that physics components work from their stored fields, whether those come from scene
 * text, from a clone or from direct assignment. The first test loads a scene, clones two of its
 * objects and lets originals and copies run side by side. The others step a single Rigidbody for a
 * second, and give a MeshCollider bad indices and then good ones while the engine runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "PhysicsScene.h"

namespace physicstest {
namespace {

// The arrow covers 0.6 a step, going from x = 0.2 to -0.4 around the volume. With its radius it
// overlaps the volume only between -0.15 and 0.15, so it is never inside at the end of a step, and
// the trigger events depend on the path between steps.
constexpr const char* kScene = R"({"objects": [
  {"id": "ground", "name": "Ground", "components": [
    {"type": "MeshCollider", "vertices": [[-10,0,-10],[10,0,-10],[10,0,10],[-10,0,10]], "indices": [0,2,1,0,3,2]}]},
  {"id": "volume", "name": "Volume", "transform": {"position": [0,1,0]}, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [0.2,2,2]}]},
  {"id": "arrow", "name": "Arrow", "transform": {"position": [5,1,0]}, "components": [
    {"type": "Rigidbody", "velocity": [-30,0,0], "useGravity": false},
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.05}]},
  {"id": "hero", "name": "Hero", "transform": {"position": [3,2,3]}, "components": [
    {"type": "CharacterController", "center": [0,0.9,0], "radius": 0.4, "height": 1.8,
     "skinWidth": 0.05, "stepOffset": 0.2, "slopeLimit": 50}]}
]})";

// Loaded and cloned components act on their editor fields.
TEST(LoadedSceneTest, LoadedAndInstantiatedPhysicsComponentsKeepTheirFields) {
  Engine engine;
  engine.Adopt(SceneLoader::LoadText(kScene, "physics scene"));
  auto& volumeLog = engine.Find("Volume")->AddComponent<TriggerLog>();
  SceneObject& arrowCopy = engine.Instantiate(*engine.Find("Arrow"));
  arrowCopy.GetTransform().SetPosition({5, 1, 0.5f});
  SceneObject& heroCopy = engine.Instantiate(*engine.Find("Hero"));
  heroCopy.GetTransform().SetPosition({-3, 2, -3});

  std::vector<CharacterController*> heroes{engine.Find("Hero")->GetComponent<CharacterController>(),
                                           heroCopy.GetComponent<CharacterController>()};
  for (auto* cc : heroes) {
    float vy = 0;
    // Captures by value because vy and cc end with each pass of the loop; mutable lets each
    // callback keep its own falling speed.
    cc->GameObject().AddComponent<FixedCall>().call = [cc, vy]() mutable {
      vy = cc->isGrounded ? 0 : vy - 9.81f * kStep;
      cc->Move({0, vy * kStep, 0});
    };
  }
  Step(engine, 60);

  // The copy keeps the name Arrow and flies level with the original, 0.5 to the side, so both
  // enter in one step before either leaves.
  EXPECT_EQ(*volumeLog.events, (Events{"enter Arrow", "enter Arrow", "exit Arrow", "exit Arrow"}));
  EXPECT_NEAR(arrowCopy.GetTransform().Position().x, 5 - 36, 1e-2f);
  for (auto* cc : heroes) {
    EXPECT_EQ(cc->slopeLimit, 50);
    EXPECT_EQ(cc->stepOffset, 0.2f);
    EXPECT_TRUE(cc->isGrounded);
    // Centre 0.9 up, height 1.8: the object rests a skin above the ground.
    EXPECT_NEAR(cc->GetTransform().Position().y, 0.05f, 0.01f);
  }
}

struct FallCase {
  const char* name;
  bool useGravity, isKinematic;
  // A kinematic body keeps the velocity it was given but does not move by it.
  Vec3 velocityAfter;  // after one second
  float heightAfter;
};

class RigidbodyTest : public ::testing::TestWithParam<FallCase> {};

TEST_P(RigidbodyTest, IntegratesVelocityAndGravityUnlessKinematic) {
  Engine engine;
  SceneObject& o = engine.CreateObject("Stone");
  o.GetTransform().SetPosition({0, 10, 0});
  auto& body = o.AddComponent<Rigidbody>();
  body.velocity = {2, 0, 0};
  body.useGravity = GetParam().useGravity;
  body.isKinematic = GetParam().isKinematic;
  Step(engine, 50);
  const Vec3 v = body.velocity, p = o.GetTransform().Position();
  EXPECT_NEAR(v.x, GetParam().velocityAfter.x, 1e-4f);
  EXPECT_NEAR(v.y, GetParam().velocityAfter.y, 1e-3f);
  // Stepping in 0.02 slices misses the exact fall by about 9.81 * 0.02 / 2 = 0.098 after one
  // second, hence the wide tolerance.
  EXPECT_NEAR(p.y, GetParam().heightAfter, 0.11f);
  EXPECT_NEAR(p.x, GetParam().isKinematic ? 0 : 2, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RigidbodyTest,
                         ::testing::Values(FallCase{"Falling", true, false, {2, -9.81f, 0}, 10 - 9.81f / 2},
                                           FallCase{"Weightless", false, false, {2, 0, 0}, 10},
                                           FallCase{"Kinematic", true, true, {2, 0, 0}, 10}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

TEST(LoadedSceneTest, MeshWithBadIndicesIsReportedOnceAndBlocksNothing) {
  LogCapture log;
  Engine engine;
  auto& mesh = engine.CreateObject("Floor").AddComponent<MeshCollider>();
  mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}};
  // Index 7 points past the three vertices.
  mesh.indices = {0, 1, 7};
  CharacterController& cc = AddController(engine, "Hero", {0, 1.5f, 0});
  Walk(cc, {0, -5, 0});
  Step(engine, 20);
  // Twenty steps at 0.1 take the centre from 1.5 to -0.5.
  EXPECT_LT(cc.GetTransform().Position().y, 0);  // straight through where the floor would be
  // The mesh stays bad for all twenty steps, yet may log only one error.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("MeshCollider on 'Floor'"));

  // Mended, it is ground again.
  mesh.indices = {0, 1, 2};
  // The triangle covers only the side where x is greater than z. The old spot at x = z = 0 lies on
  // its slanting edge, so the hero is put back well inside.
  cc.GetTransform().SetPosition({1, 1.5f, -1});
  Step(engine, 20);
  EXPECT_NEAR(cc.GetTransform().Position().y, 1 + cc.skinWidth, 0.02f);
}

}  // namespace
}  // namespace physicstest

#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace physicstest {
namespace {

// A collider that left the world while inactive is back for the first query
// after it is active again, as a collider that just started is: the ground
// of a room entered between two steps is underfoot for the first moves in it.

constexpr Vec3 kFall{0, -0.5886f, 0};  // what a unit falls in a step

struct ComeBackCase {
  const char* name;
  void (*set)(SceneObject& room, SceneObject& ground, bool on);
};

enum class EQuery { Move, Cast };

// The walker stands on the ground of a room. With a case, the ground is
// away for one step and back before the next; in that step's update the
// walker falls, or a sphere is cast down beside it. Its height, or the cast's fraction.
float NextStepsQuery(const ComeBackCase* away, EQuery query) {
  Engine engine;
  SceneObject& room = engine.CreateObject("Room");
  SceneObject& ground = AddBox(engine, "Ground", {0, -0.5f, 0}, {40, 1, 40});
  ground.SetParent(&room);
  CharacterController& walker = AddController(engine, "Walker", {0, 1.08f, 0});
  Step(engine);
  if (away) {
    away->set(room, ground, false);
    Step(engine);
    away->set(room, ground, true);
  }
  float answer = NAN;
  walker.GameObject().AddComponent<FixedCall>().call = [&] {
    if (query == EQuery::Cast) {
      answer = engine.System<PhysicsWorld>().SphereCast({5, 3, 5}, {5, -3, 5}, 0.2f);
    } else {
      walker.Move(kFall);
      answer = walker.GetTransform().Position().y;
    }
  };
  Step(engine);
  return answer;
}

class ComeBackTest : public ::testing::TestWithParam<ComeBackCase> {};

TEST_P(ComeBackTest, TheNextStepsQueriesFindItAsIfItNeverLeft) {
  for (EQuery query : {EQuery::Move, EQuery::Cast}) {
    const float stayed = NextStepsQuery(nullptr, query);
    EXPECT_LT(stayed, query == EQuery::Cast ? 0.6f : 1.2f);  // it stands on the ground, the cast meets it
    EXPECT_EQ(NextStepsQuery(&GetParam(), query), stayed) << (query == EQuery::Cast ? "cast" : "move");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComeBackTest,
    ::testing::Values(ComeBackCase{"RoomActivated", [](SceneObject& room, SceneObject&, bool on) { room.SetActive(on); }},
                      ComeBackCase{"GroundActivated", [](SceneObject&, SceneObject& ground, bool on) { ground.SetActive(on); }},
                      ComeBackCase{"ColliderEnabled",
                                   [](SceneObject&, SceneObject& ground, bool on) {
                                     ground.GetComponent<BoxCollider>()->SetEnabled(on);
                                   }}),
    [](const auto& info) { return info.param.name; });

// Destroyed while away, a collider is forgotten; the others come back.
TEST(ComeBackAfterDestroyTest, OneDestroyedWhileAwayStaysGoneAndTheRestComeBack) {
  Engine engine;
  SceneObject& room = engine.CreateObject("Room");
  for (float x : {-10.0f, 10.0f}) AddBox(engine, x < 0 ? "West" : "East", {x, -0.5f, 0}, {20, 1, 40}).SetParent(&room);
  CharacterController& west = AddController(engine, "OverWest", {-10, 1.08f, 0});
  CharacterController& east = AddController(engine, "OverEast", {10, 1.08f, 0});
  Step(engine);
  room.SetActive(false);
  Step(engine);
  engine.Destroy(room.GetChild(0));
  engine.Frame(0);
  room.SetActive(true);
  west.Move(kFall);
  east.Move(kFall);
  EXPECT_NEAR(west.GetTransform().Position().y, 1.08f + kFall.y, 1e-5f);
  EXPECT_GT(east.GetTransform().Position().y, 1.0f);
}

}  // namespace
}  // namespace physicstest

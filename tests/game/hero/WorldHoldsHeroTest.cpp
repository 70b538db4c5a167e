// The world holds the hero: the camera stays in front of walls, and a hero
// that drops out of the world is put back where it stood.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/hero/Player.h"
#include "game/units/Battlefield.h"

namespace hammerhold {
namespace {

using engine::Vec3;

class WorldHoldsHero : public ::testing::Test {
 protected:
  WorldHoldsHero() : object(field.Spawn("hero", 0, 0, 0)), hero(*object.GetComponent<Player>()) {
    hero.cameraMain->GameObject().SetActive(true);
    field.Step(5);
  }

  void Wall(float z) {
    engine::SceneObject& wall = field.engine.CreateObject("Wall");
    wall.GetTransform().SetPosition(Vec3(0, 2, z));
    wall.AddComponent<engine::BoxCollider>().size = Vec3(10, 4, 1);
  }

  Vec3 Camera() const { return hero.cameraMain->GetTransform().Position(); }

  Battlefield field;
  engine::SceneObject& object;
  Player& hero;
};

TEST_F(WorldHoldsHero, CameraKeepsItsPlaceBehindTheHeroInTheOpen) {
  const Vec3 hero = object.GetTransform().Position();
  EXPECT_NEAR(Camera().z - hero.z, -6, 1e-3);
  EXPECT_NEAR(Camera().y - hero.y, 3.2, 1e-3);
}

TEST_F(WorldHoldsHero, CameraStopsInFrontOfAWallBehindTheHero) {
  Wall(-3);  // its face towards the hero at z = -2.5
  field.Step(2);
  EXPECT_GT(Camera().z, -2.5f) << "the camera is inside or behind the wall";
  EXPECT_LT(Camera().z, 0.0f) << "the camera is no longer behind the hero";
  // The hero walks away from the wall: the camera follows back to its place.
  object.GetTransform().SetPosition(Vec3(0, 0.05f, 20));
  field.Step(2);
  EXPECT_NEAR(Camera().z, 14, 1e-2);
}

TEST_F(WorldHoldsHero, AHeroBelowTheWorldIsPutBackWhereItStood) {
  const Vec3 stood = object.GetTransform().Position();
  object.GetTransform().SetPosition(Vec3(50, -40, 50));
  field.Step(1);
  EXPECT_NEAR(object.GetTransform().Position().x, stood.x, 0.1);
  EXPECT_NEAR(object.GetTransform().Position().z, stood.z, 0.1);
  EXPECT_GT(object.GetTransform().Position().y, -1);
}

}  // namespace
}  // namespace hammerhold

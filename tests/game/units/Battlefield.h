#pragma once
// A plain with a controller, and units cloned from the game's prefabs.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/controller/CanvasUI.h"
#include "BareController.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/IPlayer.h"
#include "game/units/Monster.h"
#include "game/units/TerrainT.h"

namespace hammerhold {

class Battlefield {
 public:
  static constexpr double kFrame = 1.0 / 50;  // one physics step a frame

  Battlefield() {
    engine.System<engine::PhysicsWorld>();
    engine::SceneObject& ground = engine.CreateObject("Ground");
    ground.GetTransform().SetPosition(engine::Vec3(0, -0.5f, 0));
    ground.AddComponent<engine::BoxCollider>().size = engine::Vec3(2000, 1, 2000);
    ground.AddComponent<TerrainT>();
  }

  // A unit from its prefab at (x, z), facing along yaw degrees, bound to the controller.
  engine::SceneObject& Spawn(const std::string& prefab, float x, float z, float yaw = 0) {
    engine::SceneObject& unit = engine::SpawnPrefab(engine, prefab);
    unit.GetTransform().SetPosition(engine::Vec3(x, 0.05f, z));
    unit.GetTransform().SetEulerAngles(engine::Vec3(0, yaw, 0));
    if (auto* ally = unit.GetComponent<IPlayer>()) ally->canvasUI = &canvas;
    if (auto* orc = unit.GetComponent<EnemyWarrior>()) orc->canvasUI = &canvas;
    if (auto* monster = unit.GetComponent<Monster>()) monster->canvasUI = &canvas;
    return unit;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }

  engine::Engine engine;
  CanvasUI& canvas = BareController(engine);
};

}  // namespace hammerhold

#pragma once
// Small scenes built in code for the physics tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace physicstest {

using namespace engine;

using Events = std::vector<std::string>;

// Writes down every trigger callback its object receives, into a list that
// outlives the object.
struct TriggerLog final : Component {
  std::shared_ptr<Events> events = std::make_shared<Events>();
  void OnTriggerEnter(Collider& other) override { events->push_back("enter " + other.GameObject().Name()); }
  void OnTriggerExit(Collider& other) override { events->push_back("exit " + other.GameObject().Name()); }
};

// Runs a function in every FixedUpdate, as game code would move things.
struct FixedCall final : Component {
  std::function<void()> call;
  void FixedUpdate() override {
    if (call) call();
  }
};

inline constexpr float kStep = 0.02f;

// One frame of exactly one physics step.
inline void Step(Engine& engine, int steps = 1) {
  for (int i = 0; i < steps; ++i) engine.Frame(kStep);
}

inline SceneObject& AddBox(Engine& engine, const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
  SceneObject& o = engine.CreateObject(name);
  o.GetTransform().SetPosition(position);
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return o;
}

// A controller 2 high whose object's origin is its capsule's centre.
inline CharacterController& AddController(Engine& engine, const std::string& name, Vec3 position) {
  SceneObject& o = engine.CreateObject(name);
  o.GetTransform().SetPosition(position);
  return o.AddComponent<CharacterController>();
}

// Moves the controller by `velocity` every physics step.
inline void Walk(CharacterController& cc, Vec3 velocity) {
  cc.GameObject().AddComponent<FixedCall>().call = [&cc, velocity] { cc.Move(velocity * kStep); };
}

}  // namespace physicstest

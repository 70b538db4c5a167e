#include "game/units/UnitMotion.h"

#include <cstring>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/units/GameFlow.h"

namespace hammerhold {

void FallIfAirborne(engine::CharacterController& controller) {
  if (controller.isGrounded) return;
  engine::Engine& engine = controller.GetEngine();
  controller.Move(engine.System<engine::PhysicsWorld>().Gravity() * 3.0f * engine.time.FixedDeltaTime());
}

namespace {

// Units in a melee face the same foe step after step: a turn that leaves
// the rotation as it was writes nothing, so what follows the transform sees
// no change. A root keeps the rotation normalised as it is given.
void TurnTo(engine::Transform& transform, const engine::Quat& facing, const engine::Quat& kept) {
  if (!transform.Parent() && std::memcmp(&kept, &transform.LocalRotation(), sizeof kept) == 0) return;
  transform.SetRotation(facing);
}

}  // namespace

void FaceTowards(engine::Transform& transform, float x, float z, FacingMemo& memo) {
  const engine::Vec3 own = transform.Position();
  const engine::Vec3 towards(x - own.x, 0, z - own.z);
  const float length = glm::length(towards);
  if (length < 1e-6f) {
    // On the point: LookRotation keeps the rotation as it is.
    const engine::Quat facing = transform.Rotation();
    TurnTo(transform, facing, glm::normalize(facing));
    return;
  }
  const engine::Vec3 heading = towards / length;
  if (std::memcmp(&heading, &memo.heading, sizeof heading) != 0) {
    memo.heading = heading;
    memo.facing = engine::LookRotationUnit(heading, engine::kUp);
    memo.kept = glm::normalize(memo.facing);
  }
  TurnTo(transform, memo.facing, memo.kept);
}

UnitRegistry& RequireRegistry(engine::Component& unit, CanvasUI* canvasUI) {
  if (UnitRegistry* registry = RegistryOf(canvasUI)) return *registry;
  unit.SetEnabled(false);
  throw std::logic_error("unit '" + unit.GameObject().Name() + "' has no game controller");
}

}  // namespace hammerhold

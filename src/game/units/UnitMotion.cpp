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

bool IsPlayingClip(engine::Animation& anim, const std::string& clip, engine::ClipSlot& slot) {
  return !clip.empty() && anim.IsPlaying(clip, slot);
}

void FaceTowards(engine::Transform& transform, float x, float z) {
  const engine::Vec3 own = transform.Position();
  const engine::Quat facing = engine::LookRotation(engine::Vec3(x - own.x, 0, z - own.z), engine::kUp, transform.Rotation());
  // Units in a melee face the same foe step after step: a turn that leaves
  // the rotation as it was writes nothing, so what follows the transform
  // sees no change. A root keeps the rotation normalised as it is given.
  if (!transform.GameObject().Parent()) {
    const engine::Quat kept = glm::normalize(facing);
    if (std::memcmp(&kept, &transform.LocalRotation(), sizeof kept) == 0) return;
  }
  transform.SetRotation(facing);
}

UnitRegistry& RequireRegistry(engine::Component& unit, CanvasUI* canvasUI) {
  if (UnitRegistry* registry = RegistryOf(canvasUI)) return *registry;
  unit.SetEnabled(false);
  throw std::logic_error("unit '" + unit.GameObject().Name() + "' has no game controller");
}

}  // namespace hammerhold

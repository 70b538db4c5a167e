#include "game/units/UnitMotion.h"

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

bool IsPlayingClip(engine::Animation& anim, const std::string& clip) { return !clip.empty() && anim.IsPlaying(clip); }

void FaceTowards(engine::Transform& transform, float x, float z) {
  const engine::Vec3 own = transform.Position();
  transform.LookAlong(engine::Vec3(x - own.x, 0, z - own.z), engine::kUp);
}

UnitRegistry& RequireRegistry(engine::Component& unit, CanvasUI* canvasUI) {
  if (UnitRegistry* registry = RegistryOf(canvasUI)) return *registry;
  unit.SetEnabled(false);
  throw std::logic_error("unit '" + unit.GameObject().Name() + "' has no game controller");
}

}  // namespace hammerhold

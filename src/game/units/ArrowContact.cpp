/*
 * Carries out the two endings of an arrow's flight, immediate removal or a halt followed by
 * delayed removal.
 */
#include "game/units/ArrowContact.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace hammerhold {
namespace {
constexpr float kLieOnGround = 5;
}

void RemoveStruckArrow(engine::SceneObject& arrow) { arrow.GetEngine()->Destroy(&arrow); }

void StickArrowInGround(engine::SceneObject& arrow) {
  // The body may sit on a child object; without one, only the timed removal applies.
  if (auto* body = arrow.GetComponentInChildren<engine::Rigidbody>(true)) body->velocity = engine::Vec3(0);
  arrow.GetEngine()->Destroy(&arrow, kLieOnGround);
}

}  // namespace hammerhold

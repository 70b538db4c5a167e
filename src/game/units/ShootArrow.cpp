/*
 * Clones the template, gives the copy its pose and speed, and leaves its removal to a timed
 * destroy.
 */
#include "game/units/ShootArrow.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace hammerhold {
namespace {
constexpr float kArrowSpeed = 30;
constexpr float kArrowLifetime = 10;
}  // namespace

void ShootArrow(const engine::SceneObject& arrowTemplate) {
  engine::Engine& engine = *arrowTemplate.GetEngine();
  engine::SceneObject& clone = engine.Instantiate(arrowTemplate);
  clone.GetTransform().SetPosition(arrowTemplate.GetTransform().Position());
  clone.GetTransform().SetRotation(arrowTemplate.GetTransform().Rotation());
  clone.SetActive(true);
  // The body may sit on a child. Without one the copy gets no speed here, yet the timer below
  // still removes it.
  if (auto* body = clone.GetComponentInChildren<engine::Rigidbody>())
    body->velocity = clone.GetTransform().Right() * -kArrowSpeed;
  engine.Destroy(&clone, kArrowLifetime);
}

}  // namespace hammerhold

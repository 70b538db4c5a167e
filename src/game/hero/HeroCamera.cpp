/*
 * Places the camera on the line from a pivot above the hero to its resting place, as far out as a
 * sphere cast allows.
 */
#include "game/hero/HeroCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace hammerhold {

void HeroCamera::Describe(engine::TypeBuilder<HeroCamera>& t) {
  t.Field("pivotHeight", &HeroCamera::pivotHeight).Field("radius", &HeroCamera::radius);
}

// Must be read before Update first moves the camera.
void HeroCamera::Start() { rest_ = GetTransform().LocalPosition(); }

void HeroCamera::Update() {
  engine::Transform& camera = GetTransform();
  engine::Transform* hero = camera.Parent();
  if (!hero) return;
  const engine::Vec3 pivot = hero->TransformPoint(engine::Vec3(0, pivotHeight, 0));
  const engine::Vec3 wanted = hero->TransformPoint(rest_);
  // Used as a fraction of the way: 1 reaches wanted, 0.5 stops halfway.
  const float free = GetEngine().System<engine::PhysicsWorld>().SphereCast(pivot, wanted, radius);
  camera.SetPosition(pivot + (wanted - pivot) * free);
}

}  // namespace hammerhold

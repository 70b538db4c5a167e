#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// What a Move touched, as bits.
enum class ECollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr ECollisionFlags operator|(ECollisionFlags a, ECollisionFlags b) {
  return static_cast<ECollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr ECollisionFlags& operator|=(ECollisionFlags& a, ECollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(ECollisionFlags flags, ECollisionFlags flag) {
  return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

// An upright capsule moved only by Move: it sweeps the capsule along the
// motion, slides along what it strikes, steps up ledges no higher than
// stepOffset and walks no slope steeper than slopeLimit. It keeps skinWidth
// of air between itself and what it touches. Other controllers are solid to
// it; a disabled controller neither moves nor is struck. Its capsule is a
// moving side for triggers. The capsule's axis stays vertical whatever the
// object's rotation.
class CharacterController final : public Collider {
 public:
  static void Describe(TypeBuilder<CharacterController>& t);
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  float skinWidth = 0.08f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees

  // Set by Move: whether the last move touched ground below, and what it touched.
  bool isGrounded = false;
  ECollisionFlags collisionFlags = ECollisionFlags::None;

  // Moves by `motion` (world units) with collision, at once, so the new
  // position is seen by every later query of this physics step.
  ECollisionFlags Move(Vec3 motion);

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::EKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = 1;
    return s;
  }
};

}  // namespace engine

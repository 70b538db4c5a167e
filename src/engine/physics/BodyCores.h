#pragma once
// Seen only by the physics module's sources.
#include "engine/physics/CoreContact.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

// A box body's core as Bullet has its pose (or will, once settled).
inline CoreBox CoreBoxOf(const PhysicsBody& box) {
  const btTransform pose = PoseOf(box);
  const btMatrix3x3& basis = pose.getBasis();
  return {FromBt(pose.getOrigin()),
          {FromBt(basis.getColumn(0)), FromBt(basis.getColumn(1)), FromBt(basis.getColumn(2))},
          box.core,
          box.margin};
}

// A controller's upright capsule's core.
inline CoreSegment CoreSegmentOf(const PhysicsBody& capsule) { return {capsule.at, capsule.core.y, capsule.margin}; }

}  // namespace engine

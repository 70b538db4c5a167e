// Questions asked of the world between steps.
#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

// The nearest solid the sphere strikes: walls and the ground, not the
// characters walking about nor the volumes of doors.
struct SolidOnly final : btCollisionWorld::ClosestConvexResultCallback {
  SolidOnly(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* other = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return !other->isTrigger && !other->isController && other->collider->IsActiveAndEnabled();
  }
};

}  // namespace

float PhysicsWorld::SphereCast(Vec3 from, Vec3 to, float radius) {
  const btVector3 a = ToBt(from), b = ToBt(to);
  if ((b - a).length2() < 1e-10f) return 1;
  if (impl_->asleepSeen != ActivityEpoch()) Rejoin();
  FlushAabbs(EFlush::kStatics);
  btSphereShape sphere(radius);
  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  start.setOrigin(a);
  end.setOrigin(b);
  SolidOnly hit(a, b);
  impl_->world.convexSweepTest(&sphere, start, end, hit);
  return hit.hasHit() ? static_cast<float>(hit.m_closestHitFraction) : 1.0f;
}

}  // namespace engine

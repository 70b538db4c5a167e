#include "engine/physics/SharedShapes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

constexpr size_t kKeptUnused = 64;  // a scale that keeps changing would otherwise pile up shapes

std::unique_ptr<btConvexInternalShape> Build(ColliderShape::EKind kind, const Vec3& dims, int axis,
                                             SharedShapes::Shape& s) {
  switch (kind) {
    case ColliderShape::EKind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(dims * 0.5f));
      // The margin sits inside the box; keep it inside thin ones too.
      box->setMargin(std::min(btScalar(0.04), btScalar(0.25) * std::max(1e-4f, std::min({dims.x, dims.y, dims.z}))));
      s.halfExtents = FromBt(box->getHalfExtentsWithMargin());
      s.margin = box->getMargin();
      s.core = FromBt(box->getHalfExtentsWithoutMargin());
      return box;
    }
    case ColliderShape::EKind::Sphere: return std::make_unique<btSphereShape>(dims.x);
    default: {
      const float r = dims.x, cylinder = dims.y - 2 * r;
      std::unique_ptr<btCapsuleShape> capsule;
      if (axis == 0) capsule = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2) capsule = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else capsule = std::make_unique<btCapsuleShape>(r, cylinder);
      // As the capsule's own getAabb builds its box.
      btVector3 half(capsule->getRadius(), capsule->getRadius(), capsule->getRadius());
      half[capsule->getUpAxis()] = capsule->getRadius() + capsule->getHalfHeight();
      s.halfExtents = FromBt(half);
      s.margin = capsule->getMargin();
      s.core = s.halfExtents - Vec3(s.margin);
      return capsule;
    }
  }
}

}  // namespace

bool SharedShapes::Key::operator==(const Key& other) const {
  return std::memcmp(bits, other.bits, sizeof bits) == 0;
}

size_t SharedShapes::KeyHash::operator()(const Key& k) const {
  uint64_t h = 0x9e3779b97f4a7c15ull;
  for (uint32_t v : k.bits) h = (h ^ v) * 0x100000001b3ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

SharedShapes::Shape& SharedShapes::Take(ColliderShape::EKind kind, const Vec3& dims, int axis) {
  Key key{};
  key.bits[0] = static_cast<uint32_t>(kind);
  std::memcpy(&key.bits[1], &dims, sizeof dims);
  key.bits[4] = static_cast<uint32_t>(axis);
  auto [at, added] = shapes_.try_emplace(key);
  if (added) {
    at->second = std::make_unique<Shape>();
    at->second->bullet = Build(kind, dims, axis, *at->second);
    at->second->bullet->setUserPointer(at->second.get());
  } else if (at->second->users == 0) {
    --unused_;
  }
  ++at->second->users;
  return *at->second;
}

void SharedShapes::Give(btCollisionShape& shape) {
  Shape& s = *static_cast<Shape*>(shape.getUserPointer());
  if (--s.users > 0 || ++unused_ <= kKeptUnused) return;
  std::erase_if(shapes_, [](const auto& entry) { return entry.second->users == 0; });
  unused_ = 0;
}

}  // namespace engine

#include "engine/core/Transform.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Most parts of a model are not turned against their parent. Turning by the
// identity, or composing with it, gives back exactly what goes in, so both
// are skipped.
// Compared bit for bit, which is cheaper than four float comparisons; an
// identity with a negative zero takes the general way, to the same result.
bool Unturned(const Quat& q) {
  static const Quat identity(1, 0, 0, 0);
  static_assert(sizeof(Quat) == 16);
  uint64_t bits[2], ones[2];
  std::memcpy(bits, &q, sizeof bits);
  std::memcpy(ones, &identity, sizeof ones);
  return bits[0] == ones[0] && bits[1] == ones[1];
}

Vec3 Turn(const Quat& q, const Vec3& v) { return Unturned(q) ? v : q * v; }

}  // namespace

Mat4 Transform::LocalToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  const Transform* p = Parent();
  return p ? p->LocalToWorldMatrix() * local : local;
}

Vec3 Transform::Position() const {
  const Transform* p = Parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  const Transform* p = Parent();
  if (!p) return localRotation_;
  return glm::normalize(Unturned(localRotation_) ? p->Rotation() : p->Rotation() * localRotation_);
}

Vec3 Transform::LossyScale() const {
  const Transform* p = Parent();
  return p ? p->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
  const Transform* p = Parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Moved();
}

void Transform::SetRotation(const Quat& world) {
  const Transform* p = Parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->Rotation()) * world : world);
  Touch();
}

bool Transform::ChangedSince(uint64_t version) const {
  for (const Transform* t = this; t; t = t->Parent())
    if (t->version_ > version) return true;
  return false;
}

void Transform::LookAlong(const Vec3& direction, const Vec3& up) {
  SetRotation(LookRotation(direction, up, Rotation()));
}

// Scale, turn, move, level by level: the same as the matrix, without building one.
Vec3 Transform::TransformPoint(const Vec3& local) const {
  const Vec3 inParent = localPosition_ + Turn(localRotation_, localScale_ * local);
  const Transform* p = Parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Transform::WorldPose Transform::PoseOf(const Vec3& local) const {
  constexpr int kDepth = 16;
  const Transform* chain[kDepth];
  int n = 0;
  Vec3 point = local;
  const Transform* t = this;
  for (; t && n < kDepth; t = t->Parent()) {
    point = t->localPosition_ + Turn(t->localRotation_, t->localScale_ * point);
    chain[n++] = t;
  }
  if (t) return {t->TransformPoint(point), Rotation(), LossyScale()};  // deeper than the chain holds
  // Root first, as Rotation and LossyScale compose them.
  Quat rotation = chain[n - 1]->localRotation_;
  Vec3 scale = chain[n - 1]->localScale_;
  for (int i = n - 2; i >= 0; --i) {
    if (!Unturned(chain[i]->localRotation_)) rotation = rotation * chain[i]->localRotation_;
    rotation = glm::normalize(rotation);
    scale = scale * chain[i]->localScale_;
  }
  return {point, rotation, scale};
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(world, 1));
}

}  // namespace engine

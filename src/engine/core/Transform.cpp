#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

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
  return p ? glm::normalize(p->Rotation() * localRotation_) : localRotation_;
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
  const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  const Transform* p = Parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(world, 1));
}

}  // namespace engine

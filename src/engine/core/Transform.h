#pragma once
#include <cstdint>
#include <memory>
#include <new>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class Transform;

// Told when a watched transform's own local position or its parent changes,
// so that an index of positions can follow objects without polling them.
// Moves of its ancestors are not reported: a watcher of world positions
// treats a transform that has a parent as unwatched.
class TransformWatcher {
 public:
  virtual ~TransformWatcher() = default;
  virtual void TransformMoved(Transform& transform) = 0;
};

// Local pose relative to the parent; world values are derived on demand, so
// moving a parent moves its children with no bookkeeping.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform() {
    if (watcher_) watcherHold_.~shared_ptr();
  }

  SceneObject& GameObject() const { return owner_; }
  Transform* Parent() const { return parent_; }

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Moved();
  }
  void SetLocalRotation(const Quat& q) {
    // A square length of exactly 1 makes normalize's length and its inverse 1,
    // so it would give q back bit for bit; most rotations set (clones, poses) are.
    localRotation_ = glm::dot(q, q) == 1.0f ? q : glm::normalize(q);
    Touch();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
  }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  Vec3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }

  // Turns to face along `direction`; a zero direction leaves the rotation as it is.
  void LookAlong(const Vec3& direction, const Vec3& up = kUp);
  void LookAt(const Vec3& worldPoint, const Vec3& up = kUp) { LookAlong(worldPoint - Position(), up); }
  void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * Euler(eulerDegrees)); }
  void Translate(const Vec3& worldOffset) { SetPosition(Position() + worldOffset); }

  // A point's world position with the world rotation and lossy scale, in one
  // walk up the parents: the same values as TransformPoint, Rotation and
  // LossyScale give.
  struct WorldPose {
    Vec3 point;
    Quat rotation;
    Vec3 scale;
  };
  WorldPose PoseOf(const Vec3& local) const;

  Mat4 LocalToWorldMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }

  // At most one watcher; setting one replaces the last. The transform keeps
  // it alive, so a watcher never outlives its use by dangling.
  void SetWatcher(std::shared_ptr<TransformWatcher> watcher) {
    // The one replaced goes once the new one is in place.
    std::shared_ptr<TransformWatcher> replaced;
    if (watcher_) {
      replaced = std::move(watcherHold_);
      watcherHold_.~shared_ptr();
    }
    watcher_ = watcher.get();
    if (watcher_) new (&watcherHold_) std::shared_ptr<TransformWatcher>(std::move(watcher));
  }
  TransformWatcher* Watcher() const { return watcher_; }

  // Every local write and re-parenting stamps the transform from one counter
  // that only grows, so a world pose derived when the counter read S still
  // holds while no transform up the parent chain has a stamp above S.
  uint64_t Version() const { return version_; }
  static uint64_t LatestVersion() { return latestVersion_; }
  // Whether this transform or an ancestor was written after `version`.
  bool ChangedSince(uint64_t version) const;

 private:
  friend class SceneObject;  // keeps the parent link, reports re-parenting
  void Touch() { version_ = ++latestVersion_; }
  void Moved() {
    Touch();
    if (watcher_) watcher_->TransformMoved(*this);
  }

  inline static uint64_t latestVersion_ = 0;
  // What a walk up the parents reads, together in the first 64 bytes: the
  // scene object keeps them on one cache line of their own.
  uint64_t version_ = 0;
  Transform* parent_ = nullptr;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  TransformWatcher* watcher_ = nullptr;

  SceneObject& owner_;
  // Held only while there is a watcher, so that a transform without one
  // ends with no read of this line.
  union {
    std::shared_ptr<TransformWatcher> watcherHold_;
  };
};

}  // namespace engine

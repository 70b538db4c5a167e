#include "engine/anim/PoseBlender.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

void PoseBlender::Add(SceneObject& target, const TrackSample& sample, float weight) {
  if (weight <= 0) return;
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target == &target; });
  Entry& e = it != entries_.end() ? *it : entries_.emplace_back(Entry{&target});
  if (sample.position) {
    e.position += *sample.position * weight;
    e.positionWeight += weight;
  }
  if (sample.rotation) {
    // Running slerp: each new sample pulls by its share of the weight so far;
    // the first one is taken whole.
    e.rotationWeight += weight;
    e.rotation = e.rotationWeight == weight ? *sample.rotation
                                            : glm::slerp(e.rotation, *sample.rotation, weight / e.rotationWeight);
  }
}

namespace {

// A pose that holds still writes nothing, so what follows the transform
// (colliders, watchers) sees no change.
void Place(Transform& t, const Vec3& p) {
  if (p != t.LocalPosition()) t.SetLocalPosition(p);
}
void Turn(Transform& t, const Quat& q) {
  if (q != t.LocalRotation()) t.SetLocalRotation(q);
}

}  // namespace

void PoseBlender::Apply() {
  for (auto& e : entries_) {
    Transform& t = e.target->GetTransform();
    if (e.positionWeight > 0) Place(t, e.position / e.positionWeight);
    if (e.rotationWeight > 0) Turn(t, glm::normalize(e.rotation));
  }
  entries_.clear();
}

void PoseBlender::Set(SceneObject& target, const TrackSample& sample) {
  Transform& t = target.GetTransform();
  // The sum Add starts from, divided by a weight of 1.
  if (sample.position) Place(t, Vec3(0, 0, 0) + *sample.position);
  if (sample.rotation) Turn(t, glm::normalize(*sample.rotation));
}

void PoseBlender::Set(SceneObject& target, const KeptSample& kept) {
  Transform& t = target.GetTransform();
  if (kept.sample.position) Place(t, Vec3(0, 0, 0) + *kept.sample.position);
  if (kept.sample.rotation) Turn(t, kept.unitRotation);
}

}  // namespace engine

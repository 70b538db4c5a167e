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

void PoseBlender::Apply() {
  for (auto& e : entries_) {
    Transform& t = e.target->GetTransform();
    // A pose that holds still writes nothing, so what follows the transform
    // (colliders, watchers) sees no change.
    if (e.positionWeight > 0) {
      const Vec3 p = e.position / e.positionWeight;
      if (p != t.LocalPosition()) t.SetLocalPosition(p);
    }
    if (e.rotationWeight > 0) {
      const Quat q = glm::normalize(e.rotation);
      if (q != t.LocalRotation()) t.SetLocalRotation(q);
    }
  }
  entries_.clear();
}

}  // namespace engine

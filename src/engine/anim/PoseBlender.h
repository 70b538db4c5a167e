#pragma once
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class SceneObject;

// Sums the weighted samples that several clip states give one object and
// sets its local pose to their weighted mean, so weights need not add up to 1.
// Kept by its player from pose to pose, so posing allocates nothing.
class PoseBlender {
 public:
  void Add(SceneObject& target, const TrackSample& sample, float weight);
  void Apply();
  void Clear() { entries_.clear(); }
  // What Add at weight 1 and Apply make of one sample on its own.
  static void Set(SceneObject& target, const TrackSample& sample);
  static void Set(SceneObject& target, const KeptSample& kept);

 private:
  struct Entry {
    SceneObject* target;
    Vec3 position{0, 0, 0};
    float positionWeight = 0;
    Quat rotation{1, 0, 0, 0};
    float rotationWeight = 0;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine

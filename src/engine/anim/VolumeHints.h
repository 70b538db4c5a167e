#pragma once
#include <cstdint>

namespace engine {

class SceneObject;

// Where below a track's object a hit volume (a collider) was found lately, as
// child indices from that object. The players of a clip are mostly clones of a
// few models, so the next skeleton most likely has one at the same place, and
// looking there reads a few objects instead of all those the search passes
// before its first volume. A place is only a guess, believed once a collider
// is found there; a skeleton with none at any kept place is searched through.
class VolumeHints {
 public:
  // Whether the object or one below it has a collider, as
  // GetComponentInChildren<Collider>(true) tells.
  bool CarriesVolume(const SceneObject& target);

 private:
  static constexpr int kPlaces = 2;  // two models that lay out one clip's bones apart
  static constexpr int kDepth = 7;
  struct Place {
    int8_t depth = -1;  // none kept
    uint8_t child[kDepth] = {};
  };
  static bool Holds(const Place& place, const SceneObject& target);
  void Keep(const SceneObject& target, const SceneObject& holder);

  Place places_[kPlaces];
  uint8_t next_ = 0;  // the place a new one takes
};

}  // namespace engine

#include "engine/anim/VolumeHints.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

bool VolumeHints::CarriesVolume(const SceneObject& target) {
  for (const Place& place : places_)
    if (Holds(place, target)) return true;
  const Collider* found = target.GetComponentInChildren<Collider>(true);
  if (found) Keep(target, found->GameObject());
  return found != nullptr;
}

// Any object the indices reach lies below the target, so a collider there
// is one the search would find.
bool VolumeHints::Holds(const Place& place, const SceneObject& target) {
  if (place.depth < 0) return false;
  const SceneObject* at = &target;
  for (int i = 0; i < place.depth; ++i)
    if (!(at = at->GetChild(place.child[i]))) return false;
  return at->GetComponent<Collider>() != nullptr;
}

void VolumeHints::Keep(const SceneObject& target, const SceneObject& holder) {
  Place place;
  int depth = 0;
  for (const SceneObject* o = &holder; o != &target; o = o->Parent()) {
    const auto& siblings = o->Parent()->Children();
    const auto index = std::find(siblings.begin(), siblings.end(), o) - siblings.begin();
    if (depth == kDepth || index > UINT8_MAX) return;
    place.child[depth++] = static_cast<uint8_t>(index);
  }
  place.depth = static_cast<int8_t>(depth);
  std::reverse(place.child, place.child + depth);
  places_[next_] = place;
  next_ = static_cast<uint8_t>((next_ + 1) % kPlaces);
}

}  // namespace engine

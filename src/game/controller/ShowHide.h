#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace hammerhold {

// Shows or hides what a controller field names; an unset field is left alone.
inline void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (o) o->SetActive(active);
}

template <class C>
void SetActive(const engine::Ref<C>& c, bool active) {
  if (c) c->GameObject().SetActive(active);
}

}  // namespace hammerhold

#pragma once
#include <functional>

#include "engine/core/SceneObject.h"
#include "game/ui/EWordType.h"

namespace hammerhold {

// One button of the message panel: where the hero is put when it is
// pressed, what runs after the panel has closed, and its caption's key.
struct ShowParameter {
  engine::Ref<engine::SceneObject> gameObject;
  std::function<void()> action;
  EWordType wordType = EWordType::Default;
};

}  // namespace hammerhold

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace hammerhold {

// A waypoint of a room's navigation graph, authored with the room: the
// straight way to each linked point is free of walls. The autopilot steers
// the hero along these.
class NavPoint : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<NavPoint>& t);

  std::vector<engine::Ref<engine::SceneObject>> links;
};

}  // namespace hammerhold

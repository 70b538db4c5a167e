#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace hammerhold {

// The way from one place to another over the waypoints of the active rooms:
// to the waypoint nearest the start, along the shortest chain of links, from
// the waypoint nearest the goal to the goal itself. Positions only; heights
// are the ground's business. Without waypoints, the goal alone.
std::vector<engine::Vec3> FindPath(const engine::Engine& engine, engine::Vec3 from, engine::Vec3 to);

}  // namespace hammerhold

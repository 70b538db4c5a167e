/*
 * Plans a walk by snapping both ends to their nearest waypoints and searching the links between
 * them on the ground plane, ignoring height.
 */
#include "game/world/NavGraph.h"

#include <limits>
#include <queue>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "game/world/NavPoint.h"

namespace hammerhold {
namespace {

float Flat(engine::Vec3 a, engine::Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

// Needs at least one point, as index 0 is the first candidate; on a tie the earlier point stays.
size_t Nearest(const std::vector<NavPoint*>& points, engine::Vec3 at) {
  size_t best = 0;
  for (size_t i = 1; i < points.size(); ++i)
    if (Flat(points[i]->GetTransform().Position(), at) < Flat(points[best]->GetTransform().Position(), at)) best = i;
  return best;
}

}  // namespace

std::vector<engine::Vec3> FindPath(const engine::Engine& engine, engine::Vec3 from, engine::Vec3 to) {
  const std::vector<NavPoint*> points = engine.FindComponents<NavPoint>();
  if (points.empty()) return {to};
  std::unordered_map<const engine::SceneObject*, size_t> index;
  // Links name scene objects, so this map turns a link's target back into a position in points.
  for (size_t i = 0; i < points.size(); ++i) index[&points[i]->GameObject()] = i;
  const size_t start = Nearest(points, from), goal = Nearest(points, to);

  // Dijkstra over the links; the graphs are a few dozen points.
  std::vector<float> cost(points.size(), std::numeric_limits<float>::infinity());
  // points.size() means no predecessor; the walk back from the goal stops there.
  std::vector<size_t> previous(points.size(), points.size());
  using Entry = std::pair<float, size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  cost[start] = 0;
  open.push({0, start});
  while (!open.empty()) {
    const auto [c, i] = open.top();
    open.pop();
    // A point is queued again whenever a cheaper way is found; the dearer entries left behind are
    // dropped here.
    if (c > cost[i]) continue;
    // No link has a negative length, so the goal's cost is final once it is taken out.
    if (i == goal) break;
    for (const auto& link : points[i]->links) {
      auto it = link ? index.find(link.Get()) : index.end();
      if (it == index.end()) continue;  // a link into an inactive room
      const size_t j = it->second;
      const float next = c + Flat(points[i]->GetTransform().Position(), points[j]->GetTransform().Position());
      if (next < cost[j]) {
        cost[j] = next;
        previous[j] = i;
        open.push({next, j});
      }
    }
  }
  std::vector<engine::Vec3> path{to};
  if (cost[goal] == std::numeric_limits<float>::infinity()) return path;  // no chain: straight at the goal
  // Each point goes in at the front, so a chain 0, 1, 3 found backwards comes out forwards, with
  // the exact goal last.
  for (size_t i = goal; i != points.size(); i = previous[i]) path.insert(path.begin(), points[i]->GetTransform().Position());
  return path;
}

}  // namespace hammerhold

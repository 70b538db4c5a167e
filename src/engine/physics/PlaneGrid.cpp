#include "engine/physics/PlaneGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

void Erase(std::vector<PhysicsBody*>& list, const PhysicsBody* body) {
  auto it = std::find(list.begin(), list.end(), body);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

// std::floor for values well within 32 bits, without a library call.
int32_t FloorToInt(float v) {
  const auto i = static_cast<int32_t>(v);
  return static_cast<float>(i) > v ? i - 1 : i;
}

}  // namespace

bool PlaneGrid::Cover(const Vec3& lo, const Vec3& hi, GridPlace& range) {
  constexpr float kFar = 1e8f;  // cells beyond stay within 32 bits
  if (!(std::fabs(lo.x) < kFar && std::fabs(lo.z) < kFar && std::fabs(hi.x) < kFar && std::fabs(hi.z) < kFar))
    return false;
  range.x0 = FloorToInt(lo.x / kCell);
  range.z0 = FloorToInt(lo.z / kCell);
  range.x1 = FloorToInt(hi.x / kCell);
  range.z1 = FloorToInt(hi.z / kCell);
  return (int64_t{range.x1} - range.x0 + 1) * (int64_t{range.z1} - range.z0 + 1) <= kMostCells;
}

void PlaneGrid::Put(PhysicsBody& body, const Vec3& lo, const Vec3& hi) {
  GridPlace place;
  place.in = true;
  place.large = !Cover(lo, hi, place);
  GridPlace& now = body.place;
  if (now.in && !now.large && !place.large && now.x0 == place.x0 && now.z0 == place.z0 && now.x1 == place.x1 &&
      now.z1 == place.z1)
    return;
  if (now.in && now.large && place.large) return;
  Take(body);
  if (place.large) {
    large_.push_back(&body);
  } else {
    for (int32_t x = place.x0; x <= place.x1; ++x)
      for (int32_t z = place.z0; z <= place.z1; ++z) cells_[Key(x, z)].push_back(&body);
  }
  now = place;
}

void PlaneGrid::Take(PhysicsBody& body) {
  GridPlace& place = body.place;
  if (!place.in) return;
  if (place.large) {
    Erase(large_, &body);
  } else {
    for (int32_t x = place.x0; x <= place.x1; ++x)
      for (int32_t z = place.z0; z <= place.z1; ++z) {
        // Emptied cells stay, so units walking about allocate nothing.
        if (auto it = cells_.find(Key(x, z)); it != cells_.end()) Erase(it->second, &body);
      }
  }
  place = GridPlace{};
}

}  // namespace engine

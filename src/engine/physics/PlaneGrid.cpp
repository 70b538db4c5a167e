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

}  // namespace

void PlaneGrid::Put(PhysicsBody& body, const Vec3& lo, const Vec3& hi, EGridRole role) {
  GridPlace place;
  place.in = true;
  place.role = role;
  place.large = !Cover(lo, hi, place);
  GridPlace& now = body.place;
  if (now.in && now.role == role) {
    if (!now.large && !place.large && now.x0 == place.x0 && now.z0 == place.z0 && now.x1 == place.x1 &&
        now.z1 == place.z1)
      return;
    if (now.large && place.large) return;
  }
  Take(body);
  const auto r = static_cast<size_t>(role);
  if (place.large) {
    large_[r].push_back(&body);
  } else {
    for (int32_t x = place.x0; x <= place.x1; ++x)
      for (int32_t z = place.z0; z <= place.z1; ++z) cells_[Key(x, z)][r].push_back(&body);
  }
  now = place;
}

void PlaneGrid::Take(PhysicsBody& body) {
  GridPlace& place = body.place;
  if (!place.in) return;
  const auto r = static_cast<size_t>(place.role);
  if (place.large) {
    Erase(large_[r], &body);
  } else {
    for (int32_t x = place.x0; x <= place.x1; ++x)
      for (int32_t z = place.z0; z <= place.z1; ++z) {
        // Emptied cells stay, so units walking about allocate nothing.
        if (auto it = cells_.find(Key(x, z)); it != cells_.end()) Erase(it->second[r], &body);
      }
  }
  place = GridPlace{};
}

}  // namespace engine

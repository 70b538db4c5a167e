#include "engine/physics/PlaneGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

// Whether the box lies in the cells it was put in: the same answer as
// covering it again, for a box of the same cells. False where unsure.
bool InSameCells(const GridPlace& p, const Vec3& lo, const Vec3& hi) {
  constexpr float kCell = PlaneGrid::kCell;
  // A box from x = 1 to 3 has edges 0 and 2: moved to 1.5 and 3.5 it passes, moved to 2 and 4 it
  // fails, as lo.x reaches 0 + 2.
  return lo.x >= p.edgeX0 && lo.x < p.edgeX0 + kCell && hi.x >= p.edgeX1 && hi.x < p.edgeX1 + kCell &&
         lo.z >= p.edgeZ0 && lo.z < p.edgeZ0 + kCell && hi.z >= p.edgeZ1 && hi.z < p.edgeZ1 + kCell;
}

int64_t CellCount(const GridPlace& p) { return (int64_t{p.x1} - p.x0 + 1) * (int64_t{p.z1} - p.z0 + 1); }

float Edge(int32_t cell) {
  constexpr int32_t kExact = 1 << 22;  // its edges in floats are exact
  // NAN fails every comparison in InSameCells, so bodies this far out go on to Put's comparison of
  // cell numbers.
  return cell > -kExact && cell < kExact ? static_cast<float>(cell) * PlaneGrid::kCell : NAN;
}

}  // namespace

void PlaneGrid::Put(PhysicsBody& body, const Vec3& lo, const Vec3& hi, EGridRole role) {
  GridPlace& now = body.place;
  if (now.in && now.role == role && !now.large && InSameCells(now, lo, hi)) return;
  GridPlace place;
  place.in = true;
  place.role = role;
  place.large = !Cover(lo, hi, place);
  if (!place.large) {
    place.edgeX0 = Edge(place.x0);
    place.edgeZ0 = Edge(place.z0);
    place.edgeX1 = Edge(place.x1);
    place.edgeZ1 = Edge(place.z1);
  }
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
    const bool held = CellCount(place) <= GridCells::kHeld;
    int k = 0;
    for (int32_t x = place.x0; x <= place.x1; ++x)
      for (int32_t z = place.z0; z <= place.z1; ++z, ++k) {
        const uint32_t cell = At(Key(x, z));
        cells_[cell].lists[r].push_back(&body);
        if (held) body.cells.at[k] = cell;
      }
  }
  now = place;
}

void PlaneGrid::Take(PhysicsBody& body) {
  GridPlace& place = body.place;
  if (!place.in) return;
  const auto r = static_cast<size_t>(place.role);
  if (place.large) {
    large_[r].Erase(&body);
  } else if (CellCount(place) <= GridCells::kHeld) {
    // Their lines come from memory when a room's bodies go: asked for at once.
    const auto n = static_cast<int>(CellCount(place));
    for (int k = 0; k < n; ++k) __builtin_prefetch(&cells_[body.cells.at[k]].lists[r]);
    for (int k = 0; k < n; ++k) cells_[body.cells.at[k]].lists[r].Erase(&body);
  } else {
    for (int32_t x = place.x0; x <= place.x1; ++x)
      for (int32_t z = place.z0; z <= place.z1; ++z) {
        if (const uint32_t cell = Find(Key(x, z)); cell != kFree) cells_[cell].lists[r].Erase(&body);
      }
  }
  place = GridPlace{};
}

uint32_t PlaneGrid::At(uint64_t key) {
  if ((cells_.size() + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = Home(key);
  for (; slots_[i].cell != kFree; i = (i + 1) & mask)
    if (slots_[i].key == key) return slots_[i].cell;
  slots_[i] = {key, static_cast<uint32_t>(cells_.size())};
  cells_.emplace_back().key = key;
  return slots_[i].cell;
}

void PlaneGrid::Grow() {
  slots_.assign(std::max<size_t>(64, 2 * slots_.size()), Slot{0, kFree});
  const size_t mask = slots_.size() - 1;
  for (size_t c = 0; c < cells_.size(); ++c) {
    // Home depends on the table's size, so each cell needs a new slot.
    size_t i = Home(cells_[c].key);
    while (slots_[i].cell != kFree) i = (i + 1) & mask;
    slots_[i] = {cells_[c].key, static_cast<uint32_t>(c)};
  }
}

}  // namespace engine

#pragma once
// Seen only by the physics module's sources.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PhysicsBody;

// Where a body sits in a PlaneGrid.
struct GridPlace {
  int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // the cells its box covers
  bool in = false;
  bool large = false;  // kept in the list of bodies too large for cells
};

// The bodies of the world by the cells of the ground plane that their boxes
// cover, so that a controller's move on flat ground learns what is near it,
// and a trigger what it may touch, without asking the broadphase.
class PlaneGrid {
 public:
  static constexpr float kCell = 2;
  static constexpr int64_t kMostCells = 64;  // a body covering more is kept aside

  void Put(PhysicsBody& body, const Vec3& lo, const Vec3& hi);
  void Take(PhysicsBody& body);

  // Every body whose cells meet the box from lo to hi (one covering several
  // cells comes once for each), and every body kept aside.
  template <class F>
  void ForEachNear(const Vec3& lo, const Vec3& hi, F&& f) const {
    GridPlace range;
    if (Cover(lo, hi, range)) {
      for (int32_t x = range.x0; x <= range.x1; ++x)
        for (int32_t z = range.z0; z <= range.z1; ++z)
          if (auto it = cells_.find(Key(x, z)); it != cells_.end())
            for (PhysicsBody* b : it->second) f(*b);
    }
    for (PhysicsBody* b : large_) f(*b);
  }

 private:
  static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  // The cells of a box; false if it is too large or not finite.
  static bool Cover(const Vec3& lo, const Vec3& hi, GridPlace& range);

  std::unordered_map<uint64_t, std::vector<PhysicsBody*>> cells_;
  std::vector<PhysicsBody*> large_;
};

}  // namespace engine

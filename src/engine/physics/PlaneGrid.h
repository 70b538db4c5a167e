#pragma once
// Seen only by the physics module's sources.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BodyList.h"

namespace engine {

struct PhysicsBody;

// What a body is to the searches of a PlaneGrid, each kept in its own list:
// a trigger that does not move pairs only with what moves, and a move looks
// only at what is solid, so neither wades through the rest.
enum class EGridRole : uint8_t { Mover, Solid, Trigger };
constexpr unsigned kGridMovers = 1, kGridSolids = 2, kGridTriggers = 4, kGridAll = 7;

// The cells of a body that covers no more than kHeld of them, in the order
// they are walked, so that taking it out finds them without the table. A
// cell keeps its place for good: emptied cells stay (see PlaneGrid::cells_).
struct GridCells {
  static constexpr int kHeld = 4;
  uint32_t at[kHeld];
};

// Where a body sits in a PlaneGrid.
struct GridPlace {
  int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // the cells its box covers
  // The low edges of its first and last cells, where they are exact floats,
  // so that a box still in the same cells is told by comparisons alone.
  float edgeX0 = NAN, edgeZ0 = NAN, edgeX1 = NAN, edgeZ1 = NAN;
  bool in = false;
  bool large = false;  // kept in the list of bodies too large for cells
  EGridRole role = EGridRole::Solid;
};

// The bodies of the world by the cells of the ground plane that their boxes
// cover, so that a controller's move on flat ground learns what is near it,
// and a trigger what it may touch, without asking the broadphase.
class PlaneGrid {
 public:
  static constexpr float kCell = 2;
  static constexpr int64_t kMostCells = 64;  // a body covering more is kept aside

  void Put(PhysicsBody& body, const Vec3& lo, const Vec3& hi, EGridRole role);
  void Take(PhysicsBody& body);

  // Every body of the roles in the mask (kGrid...) whose cells meet the box
  // from lo to hi (one covering several cells comes once for each), and
  // every such body kept aside. A box too large for a walk over its cells
  // gets every cell.
  //
  // The cells are found first and their lines asked for, then the first two
  // lines of their bodies, and only then walked: with thousands of bodies
  // each comes from memory, and so their misses overlap.
  template <class F>
  void ForEachNear(const Vec3& lo, const Vec3& hi, unsigned roles, F&& f) const {
    auto visit = [&](const Lists& lists) {
      if (roles & kGridMovers)
        for (PhysicsBody* b : lists[0]) f(*b);
      if (roles & kGridSolids)
        for (PhysicsBody* b : lists[1]) f(*b);
      if (roles & kGridTriggers)
        for (PhysicsBody* b : lists[2]) f(*b);
    };
    GridPlace range;
    if (Cover(lo, hi, range)) {
      uint32_t found[kMostCells];
      int n = 0;
      for (int32_t x = range.x0; x <= range.x1; ++x)
        for (int32_t z = range.z0; z <= range.z1; ++z)
          if (const uint32_t cell = Find(Key(x, z)); cell != kFree) {
            __builtin_prefetch(&cells_[cell]);
            // The second line holds the triggers, and solids past the first.
            if (roles & kGridTriggers) __builtin_prefetch(&cells_[cell].lists[2]);
            found[n++] = cell;
          }
      for (int i = 0; i < n; ++i) PrefetchBodies(cells_[found[i]].lists, roles);
      for (int i = 0; i < n; ++i) visit(cells_[found[i]].lists);
    } else {
      for (const Cell& cell : cells_) visit(cell.lists);
    }
    visit(large_);
  }

 private:
  static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  // std::floor for values well within 32 bits, without a library call.
  static int32_t FloorToInt(float v) {
    const auto i = static_cast<int32_t>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
  }
  // The cells of a box; false if it is too large or not finite.
  static bool Cover(const Vec3& lo, const Vec3& hi, GridPlace& range) {
    constexpr float kFar = 1e8f;  // cells beyond stay within 32 bits
    if (!(std::fabs(lo.x) < kFar && std::fabs(lo.z) < kFar && std::fabs(hi.x) < kFar && std::fabs(hi.z) < kFar))
      return false;
    constexpr float kPerUnit = 1 / kCell;  // a power of two: the same as dividing
    range.x0 = FloorToInt(lo.x * kPerUnit);
    range.z0 = FloorToInt(lo.z * kPerUnit);
    range.x1 = FloorToInt(hi.x * kPerUnit);
    range.z1 = FloorToInt(hi.z * kPerUnit);
    return (int64_t{range.x1} - range.x0 + 1) * (int64_t{range.z1} - range.z0 + 1) <= kMostCells;
  }

  using Lists = std::array<BodyList, 3>;  // by role
  // What a search reads of each body it meets: its box and its pose.
  [[gnu::always_inline]] static void PrefetchBodies(const Lists& lists, unsigned roles) {
    for (size_t r = 0; r < lists.size(); ++r)
      if (roles & (1u << r))
        for (const PhysicsBody* b : lists[r]) {
          __builtin_prefetch(b);
          __builtin_prefetch(reinterpret_cast<const char*>(b) + 64);
        }
  }
  // Two cache lines: the key, and each role's first few bodies.
  struct alignas(64) Cell {
    uint64_t key;
    Lists lists;
  };
  // The cells by key in an open table: a probe compares keys side by side
  // and touches the cell itself only when found. Cells side by side along x
  // have their slots side by side, so a search over a few neighbouring cells,
  // and the searches of neighbours after it, read the same few cache lines;
  // each row starts at a scattered place.
  struct Slot {
    uint64_t key;
    uint32_t cell;  // in cells_, or kFree
  };
  static constexpr uint32_t kFree = ~0u;
  size_t Home(uint64_t key) const {
    const auto x = static_cast<uint32_t>(key >> 32), z = static_cast<uint32_t>(key);
    return (x + z * 0x9E3779B1u) & (slots_.size() - 1);
  }
  uint32_t Find(uint64_t key) const {  // kFree when missing
    if (slots_.empty()) return kFree;
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask)
      if (slots_[i].cell == kFree || slots_[i].key == key) return slots_[i].cell;
  }
  uint32_t At(uint64_t key);  // its cell, made when missing
  void Grow();

  std::vector<Cell> cells_;  // emptied cells stay, so units walking about allocate nothing
  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  Lists large_;
};

}  // namespace engine

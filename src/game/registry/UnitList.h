#pragma once
#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "game/registry/UnitGrid.h"

namespace hammerhold {

// A registry list that is also its own re-entrant lock. Every operation on it
// holds the lock; code that needs several lists locks them itself, in the
// order allies, monsters, enemies. A grid beside the list answers the
// nearest-unit search as a walk of the list would.
template <class T>
class UnitList {
 public:
  using Lock = std::unique_lock<ListLock>;
  Lock Acquire() const { return Lock(mutex_); }

  void Add(T* unit) {
    auto lock = Acquire();
    units_.push_back(unit);
    nodes_.push_back(grid_.Add(unit));
  }
  // Takes out the first occurrence; a unit not listed is ignored.
  void Remove(const T* unit) {
    auto lock = Acquire();
    auto it = std::find_if(units_.begin(), units_.end(), [&](const engine::Ref<T>& r) { return r.Get() == unit; });
    if (it == units_.end()) return;
    const auto at = it - units_.begin();
    grid_.Remove(*nodes_[at]);
    units_.erase(it);
    nodes_.erase(nodes_.begin() + at);
  }
  void Clear() {
    auto lock = Acquire();
    units_.clear();
    nodes_.clear();
    grid_.Clear();
  }
  // Units about to join stand between these corners (see UnitGrid::Cover).
  void Expect(float x0, float z0, float x1, float z1) {
    auto lock = Acquire();
    grid_.Cover(x0, z0, x1, z1);
  }
  size_t Count() const {
    auto lock = Acquire();
    return units_.size();
  }
  // The caller holds the lock while it walks the entries.
  const std::vector<engine::Ref<T>>& Entries() const { return units_; }

  struct Nearest {
    T* unit;
    float distance;
  };
  // The first listed unit among the nearest to `from`, strictly nearer than
  // `limit`; a unit gone since it was listed is not one.
  std::optional<Nearest> FindNearest(const engine::Vec3& from, float limit) const {
    auto lock = Acquire();
    return Cast(grid_.Nearest(from, limit));
  }
  // The same answer, from the caller's memo of its last search when that still holds.
  std::optional<Nearest> FindNearest(const engine::Vec3& from, float limit, UnitGrid::Memo& memo) const {
    auto lock = Acquire();
    return Cast(grid_.Nearest(from, limit, memo));
  }

 private:
  static std::optional<Nearest> Cast(const std::optional<UnitGrid::Found>& found) {
    if (!found) return std::nullopt;
    return Nearest{static_cast<T*>(found->unit), found->distance};
  }

  mutable ListLock mutex_;
  std::vector<engine::Ref<T>> units_;
  std::vector<UnitGrid::Handle> nodes_;  // units_[i] is indexed by nodes_[i]
  UnitGrid grid_{mutex_};
};

}  // namespace hammerhold

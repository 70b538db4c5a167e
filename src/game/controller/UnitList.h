#pragma once
#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/Object.h"

namespace hammerhold {

// A registry list that is also its own re-entrant lock. Every operation on it
// holds the lock; code that needs several lists locks them itself, in the
// order allies, monsters, enemies.
template <class T>
class UnitList {
 public:
  using Lock = std::unique_lock<std::recursive_mutex>;
  Lock Acquire() const { return Lock(mutex_); }

  void Add(T* unit) {
    auto lock = Acquire();
    units_.push_back(unit);
  }
  // Takes out the first occurrence; a unit not listed is ignored.
  void Remove(const T* unit) {
    auto lock = Acquire();
    auto it = std::find_if(units_.begin(), units_.end(), [&](const engine::Ref<T>& r) { return r.Get() == unit; });
    if (it != units_.end()) units_.erase(it);
  }
  void Clear() {
    auto lock = Acquire();
    units_.clear();
  }
  size_t Count() const {
    auto lock = Acquire();
    return units_.size();
  }
  // The caller holds the lock while it walks the entries.
  const std::vector<engine::Ref<T>>& Entries() const { return units_; }

 private:
  mutable std::recursive_mutex mutex_;
  std::vector<engine::Ref<T>> units_;
};

}  // namespace hammerhold

#include "engine/core/Object.h"

#include <vector>

namespace engine::detail {
namespace {

// Never freed: an object destroyed during exit still finds its slot.
struct LifeTable {
  std::vector<uint32_t> numbers;
  std::vector<uint32_t> free;  // last ended first, while its memory is warm
};

LifeTable& Table() {
  static LifeTable* table = new LifeTable;
  return *table;
}

}  // namespace

uint32_t TakeLifeSlot() {
  LifeTable& t = Table();
  if (!t.free.empty()) {
    const uint32_t slot = t.free.back();
    t.free.pop_back();
    return slot;
  }
  t.numbers.push_back(0);
  lifeNumbers = t.numbers.data();
  return static_cast<uint32_t>(t.numbers.size() - 1);
}

void EndLifeSlot(uint32_t slot) {
  LifeTable& t = Table();
  ++t.numbers[slot];
  t.free.push_back(slot);
}

}  // namespace engine::detail

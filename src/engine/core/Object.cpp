#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

namespace engine {
namespace detail {
namespace {

// Never freed: an object destroyed during exit still finds its slot.
struct LifeTable {
  std::vector<uint32_t> numbers;
  std::vector<uint32_t> free;
};

LifeTable& Table() {
  static LifeTable* table = new LifeTable;
  return *table;
}

}  // namespace

uint32_t NewLifeSlot() {
  LifeTable& t = Table();
  t.numbers.push_back(0);
  if (t.free.size() < t.numbers.size()) t.free.resize(t.numbers.capacity());
  lifeNumbers = t.numbers.data();
  freeLifeSlots = t.free.data();
  return static_cast<uint32_t>(t.numbers.size() - 1);
}

}  // namespace detail

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kShareBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kShareBlocks = false;
#else
constexpr bool kShareBlocks = true;
#endif
#else
constexpr bool kShareBlocks = true;
#endif

// Blocks given back whole wait here for the next clones of their size, up
// to a bound: a room's clones take the blocks of the room left before.
struct SparePool {
  std::unordered_map<size_t, std::vector<detail::ShareBlock*>> bySize;
  size_t bytes = 0;
  ~SparePool();
};
constexpr size_t kSpareBytes = size_t{8} << 20;
thread_local SparePool spares;
// Set once the pool is gone at the thread's end: blocks given back later
// (objects destroyed during exit) go straight to the heap.
thread_local bool sparesGone = false;

SparePool::~SparePool() {
  sparesGone = true;
  for (auto& [room, blocks] : bySize)
    for (detail::ShareBlock* b : blocks) ::operator delete(static_cast<void*>(b));
}

// A block of exactly that room given back before, or none.
char* TakeSpare(size_t room) {
  if (sparesGone) return nullptr;
  auto it = spares.bySize.find(room);
  if (it == spares.bySize.end() || it->second.empty()) return nullptr;
  auto* raw = reinterpret_cast<char*>(it->second.back());
  it->second.pop_back();
  spares.bytes -= room;
  return raw;
}

}  // namespace

using detail::handout;
using Header = detail::ShareHeader;
using Block = detail::ShareBlock;

ObjectBlockScope::ObjectBlockScope(size_t bytes) {
  if (!kShareBlocks || handout.block || bytes == 0) return;  // an outer scope goes on handing out its own
  owner_ = true;
  char* raw = TakeSpare(bytes);
  if (!raw) raw = static_cast<char*>(::operator new(sizeof(Header) + bytes));
  handout.block = new (raw) Block{0, true, bytes};
  handout.next = raw + sizeof(Header);
  handout.end = handout.next + bytes;
}

ObjectBlockScope::~ObjectBlockScope() {
  if (!owner_) return;
  Block* b = handout.block;
  handout = {};
  b->open = false;
  if (b->live == 0) detail::FreeShareBlock(b);
}

namespace detail {

void FreeShareBlock(ShareBlock* b) noexcept {
  const size_t room = b->room;
  b->~ShareBlock();
  if (!sparesGone && spares.bytes + room <= kSpareBytes) {
    try {
      spares.bySize[room].push_back(b);
      spares.bytes += room;
      return;
    } catch (...) {  // no room to keep it: it goes back
    }
  }
  ::operator delete(static_cast<void*>(b));
}

void* TakeFromHeap(size_t size, size_t alignment) {
  const size_t align = std::max(alignment, sizeof(Header));
  if (align == sizeof(Header)) {
    auto* h = new (::operator new(sizeof(Header) + size)) Header{nullptr};
    return h + 1;
  }
  char* raw = static_cast<char*>(::operator new(align + size, std::align_val_t{align}));
  auto* h = new (raw + align - sizeof(Header)) Header{nullptr};
  return h + 1;
}

void GiveBackToHeap(void* p, size_t alignment) noexcept {
  Header* h = static_cast<Header*>(p) - 1;
  const size_t align = std::max(alignment, sizeof(Header));
  if (align == sizeof(Header)) ::operator delete(static_cast<void*>(h));
  else ::operator delete(static_cast<char*>(p) - align, std::align_val_t{align});
}

}  // namespace detail
}  // namespace engine

#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {
namespace detail {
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

// Every object is preceded by one of these (16 bytes, keeping the object's
// alignment): the block it lies in, or none for one of its own.
struct Block {
  size_t live = 0;    // objects in it not yet deleted
  bool open = true;   // its scope still hands it out
};
struct alignas(16) Header {
  Block* block;
};
static_assert(sizeof(Header) == 16 && sizeof(Block) <= sizeof(Header));

struct Handout {
  Block* block = nullptr;
  char* next = nullptr;
  char* end = nullptr;
};
thread_local Handout handout;

void FreeBlock(Block* b) {
  b->~Block();
  ::operator delete(static_cast<void*>(b));
}

}  // namespace

ObjectBlockScope::ObjectBlockScope(size_t bytes) {
  if (!kShareBlocks || handout.block || bytes == 0) return;  // an outer scope goes on handing out its own
  owner_ = true;
  char* raw = static_cast<char*>(::operator new(sizeof(Header) + bytes));
  handout.block = new (raw) Block;
  handout.next = raw + sizeof(Header);
  handout.end = handout.next + bytes;
}

ObjectBlockScope::~ObjectBlockScope() {
  if (!owner_) return;
  Block* b = handout.block;
  handout = {};
  b->open = false;
  if (b->live == 0) FreeBlock(b);
}

void* Object::operator new(size_t size, std::align_val_t alignment) {
  const size_t align = std::max(static_cast<size_t>(alignment), sizeof(Header));
  if (handout.block) {
    // Padded so that the object after its header falls on its alignment.
    const auto at = reinterpret_cast<uintptr_t>(handout.next) + sizeof(Header);
    const size_t pad = (align - at % align) % align;
    const size_t share = pad + detail::BlockShare(size);
    if (static_cast<size_t>(handout.end - handout.next) >= share) {
      auto* h = new (handout.next + pad) Header{handout.block};
      handout.next += share;
      ++handout.block->live;
      return h + 1;
    }
  }
  if (align == sizeof(Header)) {
    auto* h = new (::operator new(sizeof(Header) + size)) Header{nullptr};
    return h + 1;
  }
  char* raw = static_cast<char*>(::operator new(align + size, std::align_val_t{align}));
  auto* h = new (raw + align - sizeof(Header)) Header{nullptr};
  return h + 1;
}

void Object::operator delete(void* p, std::align_val_t alignment) noexcept {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  Block* b = h->block;
  if (!b) {
    const size_t align = std::max(static_cast<size_t>(alignment), sizeof(Header));
    if (align == sizeof(Header)) ::operator delete(static_cast<void*>(h));
    else ::operator delete(static_cast<char*>(p) - align, std::align_val_t{align});
    return;
  }
  if (--b->live == 0 && !b->open) FreeBlock(b);
}

}  // namespace engine

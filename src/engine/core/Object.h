#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace engine {

namespace detail {
// Every living object holds a slot of one table, and each slot a number that
// changes when its object dies: a Ref keeps slot and number and reads empty
// once they differ. Slots are reused at once, so a room's clones find the
// slots of the units it just left; the numbers of one slot do not repeat
// within 2^32 lives. Objects and Refs belong to the main thread.
inline uint32_t* lifeNumbers = nullptr;
// The ended slots, last ended first while its memory is warm; room for
// every slot, so an end never grows it.
inline uint32_t* freeLifeSlots = nullptr;
inline uint32_t freeLifeCount = 0;
uint32_t NewLifeSlot();
inline uint32_t TakeLifeSlot() { return freeLifeCount ? freeLifeSlots[--freeLifeCount] : NewLifeSlot(); }
// Lives ended so far, so that a look at many lives can be skipped while none ended.
inline uint64_t livesEnded = 0;
inline void EndLifeSlot(uint32_t slot) {
  ++livesEnded;
  ++lifeNumbers[slot];
  freeLifeSlots[freeLifeCount++] = slot;
}

// What an object of that size and alignment takes of a shared block (see
// ObjectBlockScope), at most: one aligned wider than its header may need
// padding before it.
constexpr size_t BlockShare(size_t size, size_t align = 16) {
  return 16 + (size + 15) / 16 * 16 + (align > 16 ? align - 16 : 0);
}

// Every share is preceded by one of these (16 bytes, keeping its
// alignment): the block it lies in, or none for memory of its own.
struct ShareBlock {
  uint32_t live = 0;  // shares in it not yet given back
  bool open = true;   // its scope still hands it out
  size_t room = 0;    // bytes after its header
};
struct alignas(16) ShareHeader {
  ShareBlock* block;
};
static_assert(sizeof(ShareHeader) == 16 && sizeof(ShareBlock) <= sizeof(ShareHeader));

// The open block of this thread; its next share always starts 16-aligned.
struct Handout {
  ShareBlock* block = nullptr;
  char* next = nullptr;
  char* end = nullptr;
};
inline thread_local Handout handout;

void* TakeFromHeap(size_t size, size_t align);
void GiveBackToHeap(void* p, size_t align) noexcept;
void FreeShareBlock(ShareBlock* b) noexcept;

// Memory from the open block (see ObjectBlockScope), or else from the heap;
// what is given back goes where it came from. Inline for the many small
// shares of a clone.
inline void* TakeShare(size_t size, size_t align) {
  if (handout.block) {
    // Padded so that what follows its header falls on its alignment.
    const auto at = reinterpret_cast<uintptr_t>(handout.next) + sizeof(ShareHeader);
    const size_t pad = align <= 16 ? 0 : (align - at % align) % align;
    const size_t share = pad + BlockShare(size);
    if (static_cast<size_t>(handout.end - handout.next) < share) return TakeFromHeap(size, align);
    auto* h = new (handout.next + pad) ShareHeader{handout.block};
    handout.next += share;
    ++handout.block->live;
    return h + 1;
  }
  return TakeFromHeap(size, align);
}
inline void GiveBackShare(void* p, size_t align) noexcept {
  if (!p) return;
  ShareBlock* b = (static_cast<ShareHeader*>(p) - 1)->block;
  if (!b) return GiveBackToHeap(p, align);
  if (--b->live == 0 && !b->open) FreeShareBlock(b);
}
}  // namespace detail

// While one lives, the objects made on this thread come from one block of
// the given size, as far as it goes: a clone's objects and components, made
// together, then lie together for the walks over them (starts, steps, the
// destruction), and go back to the heap in one piece when the last of them
// is deleted. Sanitizer builds keep one allocation per object.
class ObjectBlockScope {
 public:
  explicit ObjectBlockScope(size_t bytes);
  ~ObjectBlockScope();
  ObjectBlockScope(const ObjectBlockScope&) = delete;
  ObjectBlockScope& operator=(const ObjectBlockScope&) = delete;

 private:
  bool owner_ = false;
};

// Base of everything a Ref can point at. The life slot ends with the object,
// which is how every Ref to it learns that it is gone.
class CloneMap;

class Object {
 public:
  Object() : lifeSlot_(detail::TakeLifeSlot()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { EndLife(); }
  static void* operator new(size_t size) { return detail::TakeShare(size, 16); }
  static void* operator new(size_t size, std::align_val_t align) {
    return detail::TakeShare(size, static_cast<size_t>(align));
  }
  static void operator delete(void* p) noexcept { detail::GiveBackShare(p, 16); }
  static void operator delete(void* p, std::align_val_t align) noexcept {
    detail::GiveBackShare(p, static_cast<size_t>(align));
  }

  bool IsAlive() const { return alive_; }
  uint32_t LifeSlot() const { return lifeSlot_; }

 protected:
  void EndLife() {
    if (!alive_) return;
    alive_ = false;
    detail::EndLifeSlot(lifeSlot_);
  }

 private:
  friend class CloneMap;
  uint32_t lifeSlot_;
  bool alive_ = true;
  // Its place in the clone map being filled from it (see CloneMap), in what
  // would otherwise be padding.
  mutable uint16_t cloneMark_ = 0;
};

// Following an empty reference: a broken scene or a unit already gone. The
// frame loop logs it and goes on, as it does with any failing callback.
class NullReferenceError : public std::logic_error {
 public:
  NullReferenceError() : std::logic_error("reference to an object that is not set or is gone") {}
};

// A weak reference: reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    const Object* o = target;
    if (!o || !o->IsAlive()) return;
    ptr_ = target;
    slot_ = o->LifeSlot();
    number_ = detail::lifeNumbers[slot_];
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return ptr_ && detail::lifeNumbers[slot_] == number_ ? ptr_ : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* target = Get();
    if (!target) throw NullReferenceError();
    return *target;
  }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t number_ = 0;
};

}  // namespace engine

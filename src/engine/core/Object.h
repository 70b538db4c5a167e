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
uint32_t TakeLifeSlot();
void EndLifeSlot(uint32_t slot);

// What an object of that size and alignment takes of a shared block (see
// ObjectBlockScope), at most: one aligned wider than its header may need
// padding before it.
constexpr size_t BlockShare(size_t size, size_t align = 16) {
  return 16 + (size + 15) / 16 * 16 + (align > 16 ? align - 16 : 0);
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
  static void* operator new(size_t size) { return operator new(size, std::align_val_t{16}); }
  static void* operator new(size_t size, std::align_val_t align);
  static void operator delete(void* p) noexcept { operator delete(p, std::align_val_t{16}); }
  static void operator delete(void* p, std::align_val_t align) noexcept;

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

#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

// A list an object keeps of its own (its components, its children), one
// pointer wide so that the object's first cache line holds it: its length
// and room lie in front of its items. Made while a block is open (see
// ObjectBlockScope), it lies in the block beside its object.
template <class T>
class ObjectList {
  static_assert(std::is_nothrow_move_constructible_v<T> && alignof(T) <= 8);

 public:
  ObjectList() = default;
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;
  ~ObjectList() {
    clear();
    detail::GiveBackShare(head_, 16);
  }

  size_t size() const { return head_ ? head_->size : 0; }
  bool empty() const { return size() == 0; }
  T* begin() { return head_ ? Items() : nullptr; }
  T* end() { return begin() + size(); }
  const T* begin() const { return head_ ? Items() : nullptr; }
  const T* end() const { return begin() + size(); }
  T& operator[](size_t i) { return Items()[i]; }
  const T& operator[](size_t i) const { return Items()[i]; }

  void reserve(size_t n) {
    if (n > (head_ ? head_->room : 0)) Regrow(n);
  }
  void push_back(T item) {
    if (!head_ || head_->size == head_->room) Regrow(!head_ || head_->size < 2 ? 2 : 2 * size_t{head_->size});
    new (Items() + head_->size) T(std::move(item));
    ++head_->size;
  }
  // Takes out [first, last), as a vector's erase after std::remove.
  T* erase(T* first, T* last) {
    if (first == last) return first;
    T* out = first;
    for (T* at = last; at != end(); ++at, ++out) *out = std::move(*at);
    for (T* at = out; at != end(); ++at) at->~T();
    head_->size -= static_cast<uint32_t>(last - first);
    return first;
  }
  void clear() {
    for (T& item : *this) item.~T();
    if (head_) head_->size = 0;
  }

  // What a list of n items takes of a block, at most.
  static constexpr size_t BlockShare(size_t n) { return detail::BlockShare(sizeof(Head) + n * sizeof(T)); }

 private:
  struct Head {
    uint32_t size = 0;
    uint32_t room = 0;
  };
  T* Items() const { return reinterpret_cast<T*>(head_ + 1); }

  void Regrow(size_t room) {
    auto* grown = new (detail::TakeShare(sizeof(Head) + room * sizeof(T), 16)) Head{0, static_cast<uint32_t>(room)};
    if (head_) {
      T* to = reinterpret_cast<T*>(grown + 1);
      for (T& item : *this) {
        new (to++) T(std::move(item));
        item.~T();
      }
      grown->size = head_->size;
      detail::GiveBackShare(head_, 16);
    }
    head_ = grown;
  }

  Head* head_ = nullptr;
};

}  // namespace engine

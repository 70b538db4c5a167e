#pragma once
// Seen only by the physics module's sources.
#include <algorithm>
#include <cstdint>

namespace engine {

struct PhysicsBody;

// The bodies of one grid cell in one role; one taken out leaves the last in
// its place. The first few are kept in the list itself, so a search that reads
// a cell with few bodies finds them in the cell's own cache lines instead of one
// heap block more per list. Past that it moves to the heap and stays there, so
// bodies walking through a cell allocate nothing.
class BodyList {
 public:
  static constexpr uint32_t kInline = 3;

  BodyList() = default;
  BodyList(BodyList&& other) noexcept { Steal(other); }
  BodyList& operator=(BodyList&& other) noexcept {
    if (this != &other) {
      Free();
      Steal(other);
    }
    return *this;
  }
  BodyList(const BodyList&) = delete;
  BodyList& operator=(const BodyList&) = delete;
  ~BodyList() { Free(); }

  PhysicsBody* const* begin() const { return data_; }
  PhysicsBody* const* end() const { return data_ + size_; }
  uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  void push_back(PhysicsBody* body) {
    if (size_ == capacity_) Grow();
    data_[size_++] = body;
  }

  // Takes the body out by moving the last one into its place.
  void Erase(const PhysicsBody* body) {
    PhysicsBody** at = std::find(data_, data_ + size_, body);
    if (at == data_ + size_) return;
    *at = data_[--size_];
  }

 private:
  bool OnHeap() const { return data_ != inline_; }

  void Grow() {
    const uint32_t capacity = capacity_ * 2;
    auto* grown = new PhysicsBody*[capacity];
    std::copy(data_, data_ + size_, grown);
    Free();
    data_ = grown;
    capacity_ = capacity;
  }
  void Free() {
    if (OnHeap()) delete[] data_;
    data_ = inline_;
    capacity_ = kInline;
  }
  void Steal(BodyList& other) {
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.OnHeap()) {
      data_ = other.data_;
    } else {
      data_ = inline_;
      std::copy(other.inline_, other.inline_ + size_, inline_);
    }
    other.data_ = other.inline_;
    other.size_ = 0;
    other.capacity_ = kInline;
  }

  PhysicsBody** data_ = inline_;
  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;
  PhysicsBody* inline_[kInline];
};

}  // namespace engine

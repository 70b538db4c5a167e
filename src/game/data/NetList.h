#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hammerhold {

// A list that behaves as .NET's List<T> does in what the save file shows: its
// capacity (0, then 4, then doubling) and its change counter. Changing an
// element through operator[] is changing the referenced record, which .NET
// does not count; replacing it with Set is.
template <class T>
class NetList {
 public:
  static NetList Deserialized(int32_t capacity, int32_t version, std::vector<T>&& items) {
    if (capacity < static_cast<int64_t>(items.size())) throw std::invalid_argument("list holds more items than its capacity");
    NetList list;
    list.items_ = std::move(items);
    list.capacity_ = capacity;
    list.version_ = version;
    return list;
  }

  void Add(T item) {
    if (Count() == capacity_) Grow();
    items_.push_back(std::move(item));
    ++version_;
  }
  void RemoveAt(int32_t index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
    ++version_;
  }
  void Set(int32_t index, T item) {
    CheckIndex(index);
    items_[static_cast<size_t>(index)] = std::move(item);
    ++version_;
  }
  void Clear() {
    items_.clear();
    ++version_;
  }

  T& operator[](int32_t index) {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)];
  }
  const T& operator[](int32_t index) const { return const_cast<NetList&>(*this)[index]; }

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  int32_t Capacity() const { return capacity_; }
  int32_t Version() const { return version_; }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  static constexpr int32_t kMaxArrayLength = 0x7FEFFFFF;

  void Grow() {
    int64_t next = capacity_ == 0 ? 4 : 2 * static_cast<int64_t>(capacity_);
    if (next > kMaxArrayLength) next = kMaxArrayLength;
    if (next <= capacity_) throw std::length_error("list is too large");
    capacity_ = static_cast<int32_t>(next);
  }
  void CheckIndex(int32_t index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("list index " + std::to_string(index) + " out of range");
  }

  std::vector<T> items_;
  int32_t capacity_ = 0;
  int32_t version_ = 0;
};

}  // namespace hammerhold

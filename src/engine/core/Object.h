#pragma once
#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>

namespace engine {

// Base of everything a Ref can point at. The life token dies with the object,
// which is how every Ref to it learns that it is gone.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  bool IsAlive() const { return life_ != nullptr; }
  std::weak_ptr<char> LifeToken() const { return life_; }

 protected:
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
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
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->LifeToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return life_.expired() ? nullptr : ptr_; }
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
  std::weak_ptr<char> life_;
};

}  // namespace engine

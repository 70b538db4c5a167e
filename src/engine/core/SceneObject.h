#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectList.h"
#include "engine/core/SharedName.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// A node of the scene graph. Objects are owned by their Engine; everything
// else holds Refs or short-lived pointers.
// Laid out for the walks of every step over thousands of objects that do not
// fit the cache: the first cache line holds what searches of components,
// parents, names and the engine's walks read, and all that the walks of a
// destruction read (lists one pointer wide leave the room); the second the
// transform's walked part; the rest of the transform, the engine and the
// time of destruction come after, on three lines in all. Of the third, a
// destruction reads only the times of the objects it was asked for.
class alignas(64) SceneObject final : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& Name() const { return name_.Str(); }
  void SetName(std::string name) {
    name_.Set(std::move(name));
    ++nameEpoch_;
  }

  bool ActiveSelf() const { return activeSelf_; }
  void SetActive(bool active) {
    // What is kept until the epoch changes stays true when nothing changes.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ++detail::hierarchyEpoch;
  }
  bool ActiveInHierarchy() const;
  // Changes whenever any object's activity or parent changes, so that an
  // answer of ActiveInHierarchy can be kept until then.
  static uint64_t HierarchyEpoch() { return detail::hierarchyEpoch; }
  // Changes whenever any object's parent changes.
  static uint64_t ParentEpoch() { return parentEpoch_; }
  // Changes whenever any object gains a component; with the hierarchy epoch
  // it lets a search up the parents' components be kept until then.
  static uint64_t ComponentEpoch() { return componentEpoch_; }
  // Changes whenever any object is renamed: with the parent epoch it lets a
  // search of children by name be kept until then.
  static uint64_t NameEpoch() { return nameEpoch_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  SceneObject* Parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  const ObjectList<SceneObject*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // A descendant by a path of names separated by '/', active or not.
  SceneObject* FindChild(std::string_view path) const;
  bool IsDescendantOf(const SceneObject& other) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  const ObjectList<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  Engine* GetEngine() const { return engine_; }
  bool IsDestroying() const { return destroying_; }

 private:
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    for (auto* child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  // The component as a T, or none. Whether a registered type is a T is
  // asked once: a cast that fails walks the whole class tree every time, and
  // searches up and down a unit's objects ask it of every component.
  template <class T>
  static T* As(Component* c) {
    static constexpr uint32_t kTypes = 512;
    const uint32_t key = c->typeKey_;
    if (key == 0 || key >= kTypes) return dynamic_cast<T*>(c);
    static std::atomic<signed char> isT[kTypes];  // 0 not yet asked, 1 yes, -1 no
    signed char verdict = isT[key].load(std::memory_order_relaxed);
    if (verdict == 0) {
      verdict = dynamic_cast<T*>(c) ? 1 : -1;
      isT[key].store(verdict, std::memory_order_relaxed);
    }
    if (verdict < 0) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }

  // A clone's copy of original: its name, own active flag and local pose,
  // as setting each of them would leave it (see Engine::Instantiate).
  struct CopyTag {};
  SceneObject(const SceneObject& original, CopyTag);

  // The parent of the object and of its transform, set together.
  void Link(SceneObject* parent) {
    parent_ = parent;
    transform_.parent_ = parent ? &parent->transform_ : nullptr;
  }

  friend class Engine;
  inline static uint64_t componentEpoch_ = 1;
  inline static uint64_t parentEpoch_ = 1;
  inline static uint64_t nameEpoch_ = 1;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool dying_ = false;  // going in the destruction that runs now
  SharedName name_;     // a clone shares its original's
  SceneObject* parent_ = nullptr;
  ObjectList<std::unique_ptr<Component>> components_;
  ObjectList<SceneObject*> children_;
  uint64_t serial_ = 0;  // order of joining the engine's objects
  alignas(64) Transform transform_;
  Engine* engine_ = nullptr;  // read by few: a registered component keeps its own
  double destroyAt_ = 0;
};

}  // namespace engine

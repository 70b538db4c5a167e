#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// Changes whenever any object's activity or parent changes (SceneObject
// counts it), so that an answer of ActiveInHierarchy can be kept until then.
inline uint64_t hierarchyEpoch = 1;
// Changes whenever a component is enabled or disabled, so that an answer of
// IsActiveAndEnabled can be kept until either changes.
inline uint64_t enableEpoch = 1;
}  // namespace detail

class Collider;
class Engine;
class Routine;
class SceneObject;
class Transform;
struct TypeInfo;
template <class C>
class TypeBuilder;

// Game behaviour attached to a scene object. Callbacks run on the main thread
// in creation order; see Engine for when each one runs.
class Component : public Object {
 public:
  ~Component() override = default;

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDestroy() {}
  // The fixed step's loop calls this a few components before this one's
  // FixedUpdate, with link 0 and then, nearer to it, with link 1: a crowd of
  // units does not fit the cache, so each may fetch ahead what its step
  // reads, first its own lines, then what they point to.
  virtual void PrefetchFixedUpdate(int /*link*/) const {}

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    ++detail::enableEpoch;
  }
  // Asked of every unit's components several times a step: inline while
  // the hierarchy is as it was at the last answer.
  bool IsActiveAndEnabled() const {
    if (!enabled_ || !owner_) return false;
    return activeEpoch_ == detail::hierarchyEpoch ? activeInHierarchy_ : RefreshActive();
  }

  SceneObject& GameObject() const { return *owner_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  // Starts a timed routine owned by this component; it first runs at once,
  // up to its first wait.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // The registered type, set when the component is made through the registry.
  const TypeInfo* Type() const { return type_; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend struct TypeInfo;
  bool RefreshActive() const;
  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t typeKey_ = 0;  // the registered type's index + 1; 0 for none
  bool enabled_ = true;
  // Left unset for a type with no callback that asks it (see Engine).
  bool started_ = false;
  // The owner's ActiveInHierarchy as of a hierarchy epoch: the frame loop
  // asks every component every step, and the walk up the parents is dear.
  mutable bool activeInHierarchy_ = false;
  uint64_t serial_ = 0;  // order of registration with the engine
  mutable uint64_t activeEpoch_ = 0;
  // Its owner's engine once registered there, read by a step's callbacks
  // without a visit to the owner.
  Engine* engine_ = nullptr;
};

}  // namespace engine

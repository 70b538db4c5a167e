/*
 * Forwards a component's requests to its owning object or engine, and renews the cached activity
 * answer that IsActiveAndEnabled reads inline.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool Component::RefreshActive() const {
  // Needs a non-null owner_, which IsActiveAndEnabled checks before calling.
  activeInHierarchy_ = owner_->ActiveInHierarchy();
  activeEpoch_ = detail::hierarchyEpoch;
  return activeInHierarchy_;
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

// engine_ stays null until RegisterComponent sets it; before that the owner is asked.
Engine& Component::GetEngine() const { return engine_ ? *engine_ : *owner_->GetEngine(); }

void Component::StartRoutine(Routine routine) { GetEngine().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetEngine().StopRoutines(*this); }

}  // namespace engine

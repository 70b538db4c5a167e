#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool Component::IsActiveAndEnabled() const {
  if (!enabled_ || !owner_) return false;
  if (activeEpoch_ != SceneObject::HierarchyEpoch()) {
    activeInHierarchy_ = owner_->ActiveInHierarchy();
    activeEpoch_ = SceneObject::HierarchyEpoch();
  }
  return activeInHierarchy_;
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return *owner_->GetEngine(); }

void Component::StartRoutine(Routine routine) { GetEngine().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetEngine().StopRoutines(*this); }

}  // namespace engine

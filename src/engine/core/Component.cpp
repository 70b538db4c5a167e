#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return *owner_->GetEngine(); }

void Component::StartRoutine(Routine routine) { GetEngine().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetEngine().StopRoutines(*this); }

}  // namespace engine

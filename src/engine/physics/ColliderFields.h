#pragma once
// Editor fields every collider shares, for the types' registrations.
#include "engine/core/FieldRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

template <class C>
TypeBuilder<C>& ColliderFields(TypeBuilder<C>& t) {
  return t.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
}

}  // namespace engine

#pragma once
#include <stdexcept>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/units/FacingMemo.h"

namespace engine {
class CharacterController;
class Transform;
}  // namespace engine

namespace hammerhold {

class CanvasUI;
class UnitRegistry;

inline constexpr float kRunSpeed = 5;        // units chasing a target, per second
inline constexpr float kMeleeDistance = 2;   // closer than this, units strike

// Units fall at three times the world's gravity while not on the ground.
void FallIfAirborne(engine::CharacterController& controller);

// Whether the clip plays; an empty clip field means the kind has no such
// clip, which needs no looking up.
inline bool IsPlayingClip(engine::Animation& anim, const std::string& clip, engine::ClipSlot& slot) {
  return !clip.empty() && anim.IsPlaying(clip, slot);
}

// Turns about world up to face the point (x, z), ignoring height.
void FaceTowards(engine::Transform& transform, float x, float z, FacingMemo& memo);

// A component the unit's template must carry on the unit's own object. A
// unit without one cannot act: it is switched off and the start fails.
template <class T>
T& OwnComponent(engine::Component& unit) {
  if (T* c = unit.GameObject().template GetComponent<T>()) return *c;
  unit.SetEnabled(false);
  throw std::logic_error("unit '" + unit.GameObject().Name() + "' lacks a component it needs");
}

// The registry of the controller every unit registers with; a unit without
// a controller cannot act.
UnitRegistry& RequireRegistry(engine::Component& unit, CanvasUI* canvasUI);

}  // namespace hammerhold

#pragma once
// What the combat tests read and do to a unit of any kind: the allied bases,
// orcs and monsters share no base class, only the same damage rules.
#include <algorithm>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "game/controller/CanvasUI.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/IPlayer.h"
#include "game/units/Monster.h"

namespace hammerhold {

// The unit's own behaviour component.
inline engine::Component& Behaviour(const engine::SceneObject& unit) {
  if (auto* ally = unit.GetComponent<IPlayer>()) return *ally;
  if (auto* orc = unit.GetComponent<EnemyWarrior>()) return *orc;
  return *unit.GetComponent<Monster>();
}

inline float& Energy(const engine::SceneObject& unit) {
  if (auto* ally = unit.GetComponent<IPlayer>()) return ally->energy;
  if (auto* orc = unit.GetComponent<EnemyWarrior>()) return orc->energy;
  return unit.GetComponent<Monster>()->energy;
}

inline void Hurt(const engine::SceneObject& unit, float amount) {
  if (auto* ally = unit.GetComponent<IPlayer>()) ally->Damage(amount);
  else if (auto* orc = unit.GetComponent<EnemyWarrior>()) orc->Damage(amount);
  else unit.GetComponent<Monster>()->Damage(amount);
}

// Whether the unit is on its side's registry list.
inline bool Listed(const CanvasUI& canvas, const engine::SceneObject& unit) {
  auto in = [&](const auto& list, const auto* entry) {
    auto lock = list.Acquire();
    const auto& all = list.Entries();
    return entry && std::any_of(all.begin(), all.end(), [&](const auto& r) { return r.Get() == entry; });
  };
  return in(canvas.listBasePlayer, unit.GetComponent<IPlayer>()) ||
         in(canvas.listEnemyWarrior, unit.GetComponent<EnemyWarrior>()) ||
         in(canvas.listMonsters, unit.GetComponent<Monster>());
}

inline bool ClipPlaying(const engine::SceneObject& unit, const std::string& clip) {
  return unit.GetComponent<engine::Animation>()->IsPlaying(clip);
}

inline double ClipTime(const engine::SceneObject& unit, const std::string& clip) {
  return unit.GetComponent<engine::Animation>()->State(clip)->NormalizedTime();
}

inline std::string AnimatorState(const engine::SceneObject& unit) {
  return unit.GetComponent<engine::Animator>()->CurrentState().name;
}

inline engine::Vec2 Ground(const engine::SceneObject& unit) {
  const engine::Vec3 p = unit.GetTransform().Position();
  return engine::Vec2(p.x, p.z);
}

}  // namespace hammerhold

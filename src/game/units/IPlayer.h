#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/registry/SearchMemo.h"
#include "game/units/FacingMemo.h"

namespace engine {
class Animation;
class CharacterController;
class Collider;
}  // namespace engine

namespace hammerhold {

class CanvasUI;
class MissionCube;

// Base of every allied unit: the hero, soldiers and dwarves. Hits only add
// to `damage`; each unit applies the sum in its own next physics step.
class IPlayer : public engine::Component {
  template <class Unit>
  friend void AllyStep(Unit& unit);

 public:
  // Clip or animator-state names, set on the templates; those a step asks
  // for are below.
  std::string idleAnim;
  std::string moveAnim;
  std::string deathAnimA;
  std::string deathkAnimB;
  std::string arrowAnim;
  std::string damageAnim;
  float power = 10;  // one hit of the unit's melee weapon

 private:
  engine::Ref<MissionCube> missionCube;  // set only on a mission cube's recruits

 protected:
  // What a step reads comes last, together, so that the kinds' own clip
  // slots follow it: thousands of units do not fit the cache.
  SearchMemo searchMemo;  // of the kinds that search; the allies' step reads its end
  engine::Ref<engine::CharacterController> characterController;  // taken at start by each kind
  engine::Ref<engine::Animation> anim;                           // clip player of the kinds that use clips

 public:
  engine::Ref<CanvasUI> canvasUI;
  float energy = 100;

 protected:
  float damage = 0;  // received since the unit's last own physics step
  FacingMemo facingMemo;  // of the kinds that turn to their targets

 public:
  std::string runAnim;
  std::string attackAnimA;
  std::string attackAnimB;
  std::string combatIdle;

 public:
  // How a room's record keeps the ally: the hero apart from the room's
  // units, a soldier or a dwarf among them, an ally of another kind not at all.
  enum class Record { Apart, Soldier, Dwarf, None };
  virtual Record RecordAs() const { return Record::None; }

  void Damage(float damage) { this->damage += damage; }
  void SetMissionCube(MissionCube* cube);
  MissionCube* MissionCubeInfo() const;

  // A recruit offers its cube's Talk or Give button while the hero touches it.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void PrefetchFixedUpdate(int link) const override;
};

}  // namespace hammerhold

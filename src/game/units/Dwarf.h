#pragma once
#include <string>

#include "game/units/IPlayer.h"

namespace engine {
class Animator;
}

namespace hammerhold {

// An allied dwarf: the soldiers' decision rule, animated by a state machine.
class Dwarf : public IPlayer {
 public:
  static void Describe(engine::TypeBuilder<Dwarf>& t);

 private:
  engine::Ref<engine::Animator> animator;

 public:
  void Start() override;
  void FixedUpdate() override;
  Record RecordAs() const override { return Record::Dwarf; }

  bool IsAttack() const;
  bool IsRun() const;
  bool IsCombatIdle() const;

 private:
  template <class Unit>
  friend void AllyStep(Unit& unit);
  void PlayDeath();
  void PlayAttack();
  void PlayRun();
  void PlayCombatIdle();
  bool InState(const std::string& state) const;
};

}  // namespace hammerhold

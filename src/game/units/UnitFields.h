#pragma once
// Editor fields of the allied bases, shared by the registrations of every
// kind derived from them.
#include "engine/core/FieldRegistry.h"
#include "game/controller/CanvasUI.h"  // the type of the canvasUI field
#include "game/units/BasePlayer.h"

namespace hammerhold {

template <class T>
void DescribeIPlayer(engine::TypeBuilder<T>& t) {
  t.Field("idleAnim", &IPlayer::idleAnim)
      .Field("moveAnim", &IPlayer::moveAnim)
      .Field("runAnim", &IPlayer::runAnim)
      .Field("attackAnimA", &IPlayer::attackAnimA)
      .Field("attackAnimB", &IPlayer::attackAnimB)
      .Field("deathAnimA", &IPlayer::deathAnimA)
      .Field("deathkAnimB", &IPlayer::deathkAnimB)
      .Field("arrowAnim", &IPlayer::arrowAnim)
      .Field("damageAnim", &IPlayer::damageAnim)
      .Field("combatIdle", &IPlayer::combatIdle)
      .Field("energy", &IPlayer::energy)
      .Field("power", &IPlayer::power)
      .Field("canvasUI", &IPlayer::canvasUI);
}

template <class T>
void DescribeBasePlayer(engine::TypeBuilder<T>& t) {
  DescribeIPlayer(t);
  t.Field("playerType", &BasePlayer::playerType);
}

}  // namespace hammerhold

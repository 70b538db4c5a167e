/*
 * Links a recruit to its mission cube and forwards trigger contacts to RecruitTouched, true for
 * entering and false for leaving; units without a cube ignore them.
 */
#include "game/units/IPlayer.h"

#include "game/units/GameFlow.h"
#include "game/world/MissionCube.h"

namespace hammerhold {

void IPlayer::SetMissionCube(MissionCube* cube) { missionCube = cube; }
MissionCube* IPlayer::MissionCubeInfo() const { return missionCube.Get(); }

void IPlayer::OnTriggerEnter(engine::Collider& other) {
  if (missionCube) RecruitTouched(*missionCube, other, true);
}

void IPlayer::OnTriggerExit(engine::Collider& other) {
  if (missionCube) RecruitTouched(*missionCube, other, false);
}

}  // namespace hammerhold

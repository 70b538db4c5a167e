#include "game/units/IPlayer.h"

#include "engine/anim/Animation.h"
#include "engine/physics/CharacterController.h"
#include "game/units/GameFlow.h"
#include "game/world/MissionCube.h"

namespace hammerhold {

void IPlayer::SetMissionCube(MissionCube* cube) { missionCube = cube; }
MissionCube* IPlayer::MissionCubeInfo() const { return missionCube.Get(); }

void IPlayer::PrefetchFixedUpdate(int link) const {
  if (link == 0) {
    // The memo a step reads, then everything from the references on.
    __builtin_prefetch(&searchMemo.warriors);
    __builtin_prefetch(reinterpret_cast<const char*>(&searchMemo.warriors) + sizeof(UnitGrid::Memo) - 1);
    const char* at = reinterpret_cast<const char*>(&characterController);
    for (const char* end = reinterpret_cast<const char*>(this) + sizeof(IPlayer); at < end; at += 64) __builtin_prefetch(at);
    return;
  }
  if (const engine::Animation* a = anim.Get()) a->PrefetchQuestions();
  if (const engine::CharacterController* c = characterController.Get()) __builtin_prefetch(&c->isGrounded);
  __builtin_prefetch(searchMemo.warriors.node);
}

void IPlayer::OnTriggerEnter(engine::Collider& other) {
  if (missionCube) RecruitTouched(*missionCube, other, true);
}

void IPlayer::OnTriggerExit(engine::Collider& other) {
  if (missionCube) RecruitTouched(*missionCube, other, false);
}

}  // namespace hammerhold

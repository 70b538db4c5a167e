#include "game/world/MissionCube.h"

#include <exception>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/SphereCollider.h"
#include "game/controller/CanvasUI.h"
#include "game/units/IPlayer.h"
#include "game/world/MissionObject.h"

namespace hammerhold {

void MissionCube::Describe(engine::TypeBuilder<MissionCube>& t) {
  t.Field("canvasUI", &MissionCube::canvasUI)
      .Field("defaultWordType", &MissionCube::defaultWordType)
      .Field("wordTypeSuccessfull", &MissionCube::wordTypeSuccessfull)
      .Field("wordTypeOK", &MissionCube::wordTypeOK)
      .Field("wordTypeNO", &MissionCube::wordTypeNO)
      .Field("wordTypeMissionCompleted", &MissionCube::wordTypeMissionCompleted)
      .Field("cubeMissionLevel", &MissionCube::cubeMissionLevel)
      .Field("unitType", &MissionCube::unitType)
      .Field("playerType", &MissionCube::playerType)
      .Field("count", &MissionCube::count)
      .Field("room", &MissionCube::room)
      .Field("missionObject", &MissionCube::missionObject);
}

namespace {
constexpr float kSpread = 3;  // recruits stand within this of the cube on x and on z
// Recruits stand within 3 of their cube on x and z, so a hero at the cube is
// inside the volume of every one of them.
constexpr float kTalkRadius = 4.5f;
}  // namespace

void MissionCube::Start() { audioSource = GameObject().GetComponent<engine::AudioSource>(); }

NetList<MissionCubeUnitData> MissionCube::GetListMissionCubeUnitData() const {
  NetList<MissionCubeUnitData> list;
  for (const engine::Ref<IPlayer>& unit : listIPlayer)
    if (unit && unit->energy > 0) list.Add(MissionCubeUnitData{unit->energy});
  return list;
}

bool MissionCube::InRoom(const std::string& roomName) const { return room && room->Name() == roomName; }

void MissionCube::DeleteUnits() {
  for (const engine::Ref<IPlayer>& unit : listIPlayer) {
    IPlayer* recruit = unit.Get();
    if (!recruit) continue;
    // A destroyed unit must never stay listed; a room change has usually
    // cleared the lists already, the intro's No has not.
    if (canvasUI) canvasUI->RemoveFromPlayerList(recruit);
    try {
      GetEngine().Destroy(&recruit->GameObject());
    } catch (const std::exception&) {
      // already gone: nothing left to remove
    }
  }
  listIPlayer.clear();
}

void MissionCube::CreateUnits() {
  DeleteUnits();
  if (MissionObject* item = missionObject.Get())
    item->GameObject().SetActive(cubeMissionLevel == ECubeMissionLevel::Default);
  if (count <= 0) {
    if (MissionObject* item = missionObject.Get()) item->GameObject().SetActive(false);
    return;  // a cube without units offers no mission
  }
  engine::Engine& engine = GetEngine();
  const engine::Vec3 at = GetTransform().Position();
  for (int i = 0; i < count; ++i) {
    UnitData data;
    data.unitType = static_cast<int32_t>(unitType);
    if (playerType != EPlayerType::Non) data.orginalType = static_cast<int32_t>(playerType);
    if (listMissionCubeUnitData && listMissionCubeUnitData->Count() > i) data.energy = (*listMissionCubeUnitData)[i].energy;
    data.x = at.x + engine.random.Range(-kSpread, kSpread);
    data.y = at.y;
    data.z = at.z + engine.random.Range(-kSpread, kSpread);
    auto* recruit = dynamic_cast<IPlayer*>(canvasUI->CreateUnitData(data));
    if (!recruit) continue;  // a kind the factory has no template for
    recruit->SetMissionCube(this);
    // Named after the cube, so that each recruit can be told apart in the hierarchy.
    recruit->GameObject().SetName(GameObject().Name() + "Recruit" + std::to_string(i + 1));
    // The volume the hero walks into to talk; soldiers in battle go without.
    auto& talk = recruit->GameObject().AddComponent<engine::SphereCollider>();
    talk.isTrigger = true;
    talk.radius = kTalkRadius;
    talk.center = engine::Vec3(0, 0.9f, 0);
    listIPlayer.push_back(recruit);
  }
}

void MissionCube::PlaySound() {
  if (engine::AudioSource* sound = audioSource.Get()) sound->Play();
}

void MissionCube::OnHandClick() {
  PlaySound();
  cubeMissionLevel = ECubeMissionLevel::ONPlayer;
  if (MissionObject* item = missionObject.Get()) item->GameObject().SetActive(false);
}

void MissionCube::OnHandGive() {
  PlaySound();
  cubeMissionLevel = ECubeMissionLevel::ONSupportUnit;
  canvasUI->SaveMissionCubeFromMissionCube(this);
}

}  // namespace hammerhold

#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/data/EUnitType.h"
#include "game/data/GameData.h"
#include "game/ui/EWordType.h"
#include "game/units/EPlayerType.h"
#include "game/world/ECubeMissionLevel.h"

namespace engine {
class AudioSource;
}

namespace hammerhold {

class CanvasUI;
class IPlayer;
class MissionObject;

// A recruiting point: a group of allies in one room that join the hero's
// army once the hero brings them the cube's item.
class MissionCube : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<MissionCube>& t);
  engine::Ref<CanvasUI> canvasUI;
  EWordType defaultWordType = EWordType::Default;  // the mission text of Talk
  EWordType wordTypeSuccessfull = EWordType::Default;
  EWordType wordTypeOK = EWordType::Default;
  EWordType wordTypeNO = EWordType::Default;
  EWordType wordTypeMissionCompleted = EWordType::Default;
  ECubeMissionLevel cubeMissionLevel = ECubeMissionLevel::Default;
  EUnitType unitType = EUnitType::MyPlayer;
  EPlayerType playerType = EPlayerType::Non;
  int count = 2;
  engine::Ref<engine::SceneObject> room;  // matched to rooms by name
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<MissionObject> missionObject;
  // The saved energies of the recruits: recruit i starts with entry i.
  std::optional<NetList<MissionCubeUnitData>> listMissionCubeUnitData;
  std::vector<engine::Ref<IPlayer>> listIPlayer;  // the living recruits

  void Start() override;

  // One entry per living recruit, in order.
  NetList<MissionCubeUnitData> GetListMissionCubeUnitData() const;
  bool InRoom(const std::string& roomName) const;

  void DeleteUnits();
  void CreateUnits();
  void OnHandClick();
  void OnHandGive();

 private:
  void PlaySound();
};

}  // namespace hammerhold

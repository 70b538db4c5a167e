#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/data/NetDictionary.h"
#include "game/data/NetList.h"

namespace hammerhold {

// The save records. Fields are in declaration order, which is the order the
// save file writes them; an empty optional is the file's null.

struct UnitData {
  float x = 0;
  float y = 0;
  float z = 0;
  float rx = 0;
  float ry = 0;
  float rz = 0;
  float rw = 0;
  int32_t unitType = 0;
  int32_t orginalType = 0;
  int32_t gameType = 0;
  std::optional<float> energy;
  std::optional<std::string> cubeMissionName;
};

struct MissionCubeUnitData {
  float energy = 0;
};

struct MissionCubeData {
  int32_t cubeMissionLevel = 0;
  int32_t count = 0;
  int32_t unitType = 0;
  int32_t orginalType = 0;
  std::optional<NetList<MissionCubeUnitData>> listMissionCubeUnitData{std::in_place};
};

struct RoomData {
  std::optional<NetList<UnitData>> listUnitData{std::in_place};
};

struct Slot {
  std::optional<std::string> roomName;
  std::optional<UnitData> playerData;
  std::optional<NetDictionary<RoomData>> dicRoomData{std::in_place};
  std::optional<NetDictionary<MissionCubeData>> dicMissionCubeData{std::in_place};
};

struct GameData {
  std::optional<NetDictionary<Slot>> dicSlot{std::in_place};
};

}  // namespace hammerhold

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/Writer.h"

namespace hammerhold {

// Every type a save or ads file may hold; the reader refuses any other name.
enum class ESaveType {
  GameData,
  Slot,
  RoomData,
  MissionCubeData,
  MissionCubeUnitData,
  UnitData,
  AdsData,
  MapOfSlot,
  MapOfRoomData,
  MapOfMissionCubeData,
  MapOfInt,
  PairOfSlot,
  PairOfRoomData,
  PairOfMissionCubeData,
  PairOfInt,
  ListOfUnitData,
  ListOfMissionCubeUnitData,
  Comparer,
  Unknown,
};

// The type name with every assembly qualification removed, so that a record
// is known by its class name whatever library the file says holds it.
std::string NormaliseTypeName(std::string_view typeName);

// The class of a class record, or Unknown.
ESaveType SaveTypeOf(std::string_view typeName);
const char* SaveTypeName(ESaveType type);

// Whether a type name may appear anywhere in a save or ads file: the classes
// above, their arrays, the optional float and the primitives they use.
bool AcceptSaveType(std::string_view typeName);

// The members a class of the set declares, in declaration order.
const std::vector<std::string>& SaveMembers(ESaveType type);

// Class records as the game writes them; a map without a bucket table has no
// KeyValuePairs member, so it has a layout of its own.
struct SaveLayouts {
  static const SaveLayouts& Get();

  std::string library;
  nrbf::ClassLayout gameData, slot, roomData, missionCubeData, missionCubeUnitData, unitData, adsData;
  nrbf::ClassLayout comparer;
  nrbf::ClassLayout listOfUnitData, listOfMissionCubeUnitData;
  nrbf::MemberType unitDataElement, missionCubeUnitDataElement;
  struct Map {
    nrbf::ClassLayout withPairs, withoutPairs, pair;
    nrbf::MemberType pairElement;
  };
  Map mapOfSlot, mapOfRoomData, mapOfMissionCubeData, mapOfInt;
};

constexpr int32_t kLibraryId = 2;

}  // namespace hammerhold

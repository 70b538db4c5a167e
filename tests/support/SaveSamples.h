/*
 * Builds two fixed graphs that cover null, empty and filled containers, absent and empty strings,
 * non-ASCII text and unusual floats. Several entries are added, removed and added again on
 * purpose: the order of these calls can show in versions, capacities and iteration order even
 * where the final contents agree, so no call may be moved or dropped on one side alone.
 */
#pragma once
// The sample graphs, built with the same calls in the same order as
// tests/peer/Samples.cs does on the .NET side.
#include <bit>
#include <cstdint>
#include <string>

#include "game/data/AdsData.h"
#include "game/data/EUnitType.h"
#include "game/data/GameData.h"

namespace hammerhold::samples {

inline float Bits(uint32_t bits) { return std::bit_cast<float>(bits); }

// Position follows from x alone: x = 12.5 gives y = 6.25 and z = -12.5. Fields not set here keep
// their defaults.
inline UnitData Unit(float x, EUnitType unitType, int32_t orginalType, std::optional<float> energy,
                     std::optional<std::string> cubeMissionName) {
  UnitData u;
  u.x = x;
  u.y = x * 0.5f;
  u.z = -x;
  u.ry = 0.70710677f;
  u.rw = 0.70710677f;
  u.unitType = static_cast<int32_t>(unitType);
  u.orginalType = orginalType;
  u.energy = energy;
  u.cubeMissionName = std::move(cubeMissionName);
  return u;
}

inline GameData Rich() {
  using enum EUnitType;
  Slot s1;
  s1.roomName = "Zindan Kapısı ğüşöçİı ĞÜŞÖÇ";
  s1.playerData = Unit(12.5f, Player, 1, 100.0f, std::nullopt);
  RoomData hall;
  for (int i = 0; i < 6; i++) hall.listUnitData->Add(Unit(static_cast<float>(i), Enemy, i % 3, 30.0f + static_cast<float>(i), std::nullopt));
  hall.listUnitData->Add(Unit(7.0f, Dwarf, 0, 55.5f, ""));
  s1.dicRoomData->Add("Büyük Salon", hall);
  s1.dicRoomData->Add("Kule", RoomData{});
  RoomData cellar;
  // A null list, unlike the empty one that RoomData{} brings for Kule.
  cellar.listUnitData.reset();
  s1.dicRoomData->Add("Mahzen", cellar);
  // A .NET Dictionary gives a freed entry to the next Add, so there Bahçe takes Kule's old place
  // and the order becomes Büyük Salon, Bahçe, Mahzen, Kule.
  s1.dicRoomData->Remove("Kule");
  RoomData garden;
  garden.listUnitData->Add(Unit(-3.25f, Monster, 1, 8.0f, std::nullopt));
  garden.listUnitData->Add(Unit(4.0f, Monster, 0, std::nullopt, std::nullopt));
  // Leaves one unit, the one without energy, in a list that had grown to hold two.
  garden.listUnitData->RemoveAt(0);
  s1.dicRoomData->Add("Bahçe", garden);
  s1.dicRoomData->Add("Kule", RoomData{});

  MissionCubeData elves;
  elves.cubeMissionLevel = 2;
  elves.count = 5;
  elves.unitType = static_cast<int32_t>(MyPlayer);
  elves.orginalType = 3;
  for (int i = 0; i < 5; i++) elves.listMissionCubeUnitData->Add({10.0f * static_cast<float>(i)});
  s1.dicMissionCubeData->Add("CubeElf", MissionCubeData{});
  MissionCubeData dwarves;
  dwarves.cubeMissionLevel = 1;
  dwarves.unitType = static_cast<int32_t>(Dwarf);
  dwarves.listMissionCubeUnitData->Add({});
  // A list filled and then cleared; in .NET it keeps its capacity, so it differs from one never
  // used.
  dwarves.listMissionCubeUnitData->Clear();
  s1.dicMissionCubeData->Add("CubeDwarf", dwarves);
  s1.dicMissionCubeData->Set("CubeElf", elves);

  Slot s2;
  s2.dicMissionCubeData.reset();
  s2.dicRoomData->Add("Kule", RoomData{});
  s2.dicRoomData->Remove("Kule");

  Slot s3;
  s3.roomName = "";
  // Edge values as IEEE bit patterns: x is negative zero and energy a NaN; below come both
  // infinities, the smallest subnormal and the largest finite float. The y that Unit derives is
  // overwritten, while z stays at positive zero, the negation of x.
  s3.playerData = Unit(Bits(0x80000000), Player, 0, Bits(0xFFC00000), "x");
  s3.playerData->rx = Bits(0x7F800000);
  s3.playerData->rz = Bits(0xFF800000);
  s3.playerData->rw = Bits(0x00000001);
  s3.playerData->y = Bits(0x7F7FFFFF);
  s3.playerData->gameType = -7;
  s3.dicRoomData.reset();

  GameData g;
  g.dicSlot->Add("Slot3", s3);
  g.dicSlot->Add("Slot1", s1);
  g.dicSlot->Remove("Slot3");
  g.dicSlot->Add("Slot2", s2);
  g.dicSlot->Add("Slot3", s3);
  return g;
}

inline AdsData Ads() {
  AdsData a;
  a.dicAds->Set("lost", 1);
  a.dicAds->Set("home", 1);
  a.dicAds->Set("lost", 2);
  a.dicAds->Remove("home");
  a.dicAds->Set("home", 2);
  return a;
}

}  // namespace hammerhold::samples

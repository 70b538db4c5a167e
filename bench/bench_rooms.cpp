// One door passage with a large slot (20 rooms of 100 units each): the whole
// passage against the save write alone, timed interleaved on the main scene
// with the game's own templates. The passage is what the frames of the walk
// cost beyond ordinary frames in the same crowd: the hero's step into the
// door (record the room left, clone the next room's units, write the save),
// the end-of-frame destruction of the units left, the new units' Starts and
// their first physics step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/GameTypes.h"
#include "game/data/SaveFiles.h"
#include "../tests/game/world/Castle.h"

namespace {

using namespace hammerhold;
using Clock = std::chrono::steady_clock;

constexpr int kUnits = 100;
constexpr int kRooms = 20;
constexpr int kRounds = 21;
constexpr int kFramesTimed = 2;  // the passage's frame and the next, against two ordinary ones

// A room's worth of the kinds the factory makes, spread over its floor
// (200 m square about z = 0; the doors stand near z = 0).
RoomData Crowd(float x0) {
  RoomData room;
  const std::pair<EUnitType, int32_t> kinds[] = {{EUnitType::MyPlayer, 2}, {EUnitType::MyPlayer, 3}, {EUnitType::MyPlayer, 4},
                                                 {EUnitType::Dwarf, 0},    {EUnitType::Monster, 0},  {EUnitType::Monster, 1}};
  for (int i = 0; i < kUnits; ++i) {
    UnitData u;
    u.x = x0 - 45 + 9.0f * static_cast<float>(i % 10);
    u.y = 0.05f;
    u.z = 15 + 9.0f * static_cast<float>(i / 10);
    u.rw = 1;
    u.unitType = static_cast<int32_t>(kinds[i % 6].first);
    u.orginalType = kinds[i % 6].second;
    u.energy = 20.0f + static_cast<float>(i % 80);
    if (u.unitType == static_cast<int32_t>(EUnitType::Dwarf)) u.cubeMissionName = "";
    room.listUnitData->Add(u);
  }
  return room;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

int main() {
  hammerhold::RegisterTypes();
  hammerhold::testing::TempDir dir;
  hammerhold::testing::Castle castle(dir.Path());
  CanvasUI& canvas = *castle.canvas;
  castle.NewGame();
  castle.Walk(castle.mainToB);
  // The slot: RoomB and RoomC crowded, and the rest of 20 rooms as records.
  Slot& slot = *canvas.gameData->dicSlot->Find("Slot1");
  for (int r = 0; r < kRooms - 3; ++r) slot.dicRoomData->Set("Hall" + std::to_string(r), Crowd(0));
  slot.dicRoomData->Set("RoomC", Crowd(2000));
  const RoomData here = Crowd(1000);
  for (const UnitData& u : *here.listUnitData) canvas.CreateUnitData(u);
  castle.Step();

  std::vector<double> walks, saves, plains;
  Door* doors[] = {castle.bToC, castle.cToB};
  bool passed = true;
  for (int round = 0; round < kRounds; ++round) {
    castle.Step(2);  // settled after the last passage
    const auto a = Clock::now();
    castle.Step(kFramesTimed);
    const auto b = Clock::now();
    Door& door = *doors[round % 2];
    canvas.player->GetTransform().SetPosition(door.GetTransform().Position());
    castle.Step(kFramesTimed);  // the hero passes in the first one's physics step
    const auto c = Clock::now();
    canvas.saveFiles->Save(*canvas.gameData);
    const auto d = Clock::now();
    passed = passed && canvas.activeRoom.Get() == door.nextRoom.Get();
    plains.push_back(Micros(b - a));
    walks.push_back(Micros(c - b) - Micros(b - a));
    saves.push_back(Micros(d - c));
  }
  const int units = static_cast<int>(canvas.listBasePlayer.Count() + canvas.listMonsters.Count()) - 1;
  std::printf("room: %d units, slot: %d rooms, save: %ju bytes\n", units, slot.dicRoomData->Count(),
              static_cast<uintmax_t>(std::filesystem::file_size(dir / "edxy.dat")));
  std::printf("door walk: %.0f us beyond %d ordinary frames of %.0f us, save write: %.0f us (medians of %d, interleaved)\n",
              Median(walks), kFramesTimed, Median(plains), Median(saves), kRounds);
  std::printf("ratio: door_walk_vs_save_write %.3f\n", Median(walks) / Median(saves));
  return passed && units == kUnits ? 0 : 1;
}

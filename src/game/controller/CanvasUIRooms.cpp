// Rooms and the unit factory: the door walk, the room record and its restore.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/HealthBar.h"
#include "game/controller/CanvasUI.h"
#include "game/controller/ShowHide.h"
#include "game/data/EUnitType.h"
#include "game/data/GameData.h"
#include "game/hero/Player.h"
#include "game/units/Dwarf.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"
#include "game/units/MyPlayer.h"
#include "game/world/Door.h"
#include "game/world/MissionCube.h"
#include "game/world/Room.h"

namespace hammerhold {

// A child with a T counts as a placeholder and is not searched further; a child without one is
// treated as a group and its own children are searched. The placeholder gives the place and the
// kind, and is itself left as it was.
template <class T>
void CanvasUI::InstantiateChild(engine::SceneObject& source) {
  for (size_t i = 0; i < source.ChildCount(); ++i) {
    engine::SceneObject& child = *source.GetChild(i);
    T* unit = child.GetComponent<T>();
    if (!unit) {
      InstantiateChild<T>(child);
      continue;
    }
    // EnemyWarrior and MyPlayer placeholders are copied as they stand. A Monster placeholder only
    // tells the kind, and the copy is made from the controller's template for that kind.
    engine::SceneObject* tpl = &child;
    if constexpr (std::is_same_v<T, Monster>) {
      Monster* m = unit->monsterType == EMonsterType::Cockroach  ? cockroachAllUnit.Get()
                   : unit->monsterType == EMonsterType::Arachnid ? arachnidAllUnit.Get()
                                                                 : nullptr;
      if (!m) {
        engine::Log::Warning("monster placeholder " + child.Name() + " of kind " +
                             std::to_string(static_cast<int>(unit->monsterType)) + " has no template; left out");
        continue;
      }
      tpl = &m->GameObject();
    }
    engine::SceneObject& clone = GetEngine().Instantiate(*tpl);
    // A placeholder that a room's prefab holds cannot name the scene's
    // controller; its clone serves this one.
    if (T* fresh = clone.GetComponent<T>(); fresh && !fresh->canvasUI) fresh->canvasUI = this;
    // Place and controller are set before the clone is activated, so it goes live where it
    // belongs.
    clone.GetTransform().SetPosition(child.GetTransform().Position());
    clone.GetTransform().SetRotation(child.GetTransform().Rotation());
    clone.SetActive(true);
  }
}

// CanvasUIBattle.cpp calls this template with only its declaration in view, so each T used there
// must be instantiated here or the program does not link.
template void CanvasUI::InstantiateChild<Monster>(engine::SceneObject&);
template void CanvasUI::InstantiateChild<EnemyWarrior>(engine::SceneObject&);
template void CanvasUI::InstantiateChild<MyPlayer>(engine::SceneObject&);

// Moves the hero first, then records and empties the old room, then fills the new one and saves.
// The three lists stay acquired until the return, and GetActiveListUnitData acquires them again
// meanwhile, so Acquire has to allow nesting. Keep the order of allies, monsters, orcs the same in
// all three methods that take them.
void CanvasUI::OpenDoor(Door& door) {
  auto allies = listBasePlayer.Acquire();
  auto beasts = listMonsters.Acquire();
  auto orcs = listEnemyWarrior.Acquire();
  Room* previous = door.previousRoom.Get();
  Room* next = door.nextRoom.Get();
  Door* pair = door.nextDoor.Get();
  // All conditions are tested before the first change, so a refused door leaves the hero, the
  // lists and the slot untouched. activeSlot is among them because GetSlot needs it.
  if (!previous || !next || !pair || !pair->positionSphere || !player || !activeSlot) {
    engine::Log::Warning("door " + door.GameObject().Name() + " leads nowhere; the hero stays");
    return;
  }
  // Off the list while it moves: with the room left's units still on the
  // list's grid, a hero placed a room away would stretch the grid over both.
  // The record skips the hero, and it joins again after the room's units.
  listBasePlayer.Remove(player.Get());
  // Placed before the record, so that the saved hero stands at the arrival point.
  engine::Transform& hero = player->GetTransform();
  hero.SetPosition(pair->positionSphere->GetTransform().Position());
  hero.SetRotation(pair->positionSphere->GetTransform().Rotation());
  Slot& slot = GetSlot();
  SaveRoomData(slot, previous->GameObject().Name(), true);
  // The next room's units must not share the lists with those left behind. Cube recruits were
  // neither recorded nor destroyed above; LoadRoom removes them through CreateUnitsForMissionCube.
  listBasePlayer.Clear();
  listEnemyWarrior.Clear();
  listMonsters.Clear();
  previous->GameObject().SetActive(false);
  LoadRoom(slot, next);
  listBasePlayer.Add(player.Get());  // started long ago: it does not register again
  SetRoomCam(next);
  activeRoom = next;
  // Set before Save, so that the file pairs the hero's arrival point with the room that point lies
  // in.
  slot.roomName = next->GameObject().Name();
  Save();
}

// Takes whatever units are on the live lists without checking where they stand, so roomName must
// be the room they are in. With isDestroy the recorded units are destroyed as well, which suits
// leaving a room but not saving during play.
void CanvasUI::SaveRoomData(Slot& slot, const std::string& roomName, bool isDestroy) {
  if (!slot.dicRoomData) slot.dicRoomData.emplace();
  RoomData* record = slot.dicRoomData->Find(roomName);
  if (!record) {
    slot.dicRoomData->Add(roomName, RoomData{});
    record = slot.dicRoomData->Find(roomName);
  }
  // The list is emptied and refilled, so saving twice does not double the units. If 2 of 5
  // monsters live, 2 are stored; if none do, the empty list still counts as a record and LoadRoom
  // brings none back.
  if (record->listUnitData) record->listUnitData->Clear();
  else record->listUnitData.emplace();
  // Without a hero the slot keeps the playerData it had.
  if (player)
    slot.playerData = GetUnitData(static_cast<int32_t>(EUnitType::Player), static_cast<int32_t>(player->playerType),
                                  player->energy, player->GameObject(), std::nullopt);
  for (UnitData& unit : GetActiveListUnitData(isDestroy)) record->listUnitData->Add(std::move(unit));
  for (auto& cube : listMissionCube)
    if (cube && cube->InRoom(roomName)) SaveMissionCube(slot, *cube);
}

std::vector<UnitData> CanvasUI::GetActiveListUnitData(bool isDestroy) {
  auto allies = listBasePlayer.Acquire();
  auto beasts = listMonsters.Acquire();
  auto orcs = listEnemyWarrior.Acquire();
  std::vector<UnitData> result;
  result.reserve(listBasePlayer.Count() + listEnemyWarrior.Count() + listMonsters.Count());
  engine::Engine& engine = GetEngine();
  auto record = [&](EUnitType type, int32_t orginalType, float energy, engine::Component& unit,
                    std::optional<std::string> cube) {
    result.push_back(GetUnitData(static_cast<int32_t>(type), orginalType, energy, unit.GameObject(), std::move(cube)));
    if (isDestroy) engine.Destroy(&unit.GameObject());
  };
  for (const auto& entry : listBasePlayer.Entries()) {
    IPlayer* ally = entry.Get();
    if (!ally) continue;
    const IPlayer::Record kind = ally->RecordAs();
    if (kind == IPlayer::Record::Apart) continue;
    if (ally->MissionCubeInfo()) continue;  // its cube's record stands for it
    if (kind == IPlayer::Record::Soldier) {
      auto& soldier = static_cast<BasePlayer&>(*ally);
      record(EUnitType::MyPlayer, static_cast<int32_t>(soldier.playerType), soldier.energy, soldier, std::nullopt);
    } else if (kind == IPlayer::Record::Dwarf) {
      record(EUnitType::Dwarf, 0, ally->energy, *ally, std::string());
    }
  }
  for (const auto& entry : listEnemyWarrior.Entries())
    if (EnemyWarrior* orc = entry.Get())
      record(EUnitType::Enemy, static_cast<int32_t>(orc->enemyWarriorType), orc->energy, *orc, std::nullopt);
  for (const auto& entry : listMonsters.Entries())
    if (Monster* monster = entry.Get())
      record(EUnitType::Monster, static_cast<int32_t>(monster->monsterType), monster->energy, *monster, std::nullopt);
  return result;
}

// Counterpart of the last steps of CreateUnitData: position and all four parts of the rotation are
// kept, so a unit returns to its spot facing the same way.
UnitData CanvasUI::GetUnitData(int32_t unitType, int32_t orginalType, float energy, const engine::SceneObject& gameObject,
                               std::optional<std::string> cubeMissionName) const {
  const engine::Transform& t = gameObject.GetTransform();
  const engine::Vec3 p = t.Position();
  const engine::Quat q = t.Rotation();
  UnitData u;
  u.x = p.x, u.y = p.y, u.z = p.z;
  u.rx = q.x, u.ry = q.y, u.rz = q.z, u.rw = q.w;
  u.unitType = unitType;
  u.orginalType = orginalType;
  u.energy = energy;
  u.cubeMissionName = std::move(cubeMissionName);
  return u;
}

// The hero is on the ally list and goes with the rest, its cameras included, so the main camera is
// switched on. LoadFromSlot switches it off again once the new hero exists; a new game needs it
// for the intro flight.
void CanvasUI::ClearAllUnits() {
  auto allies = listBasePlayer.Acquire();
  auto beasts = listMonsters.Acquire();
  auto orcs = listEnemyWarrior.Acquire();
  SetActive(cameraMain, true);
  engine::Engine& engine = GetEngine();
  for (auto& u : listBasePlayer.Entries())
    if (u) engine.Destroy(&u->GameObject());
  for (auto& u : listEnemyWarrior.Entries())
    if (u) engine.Destroy(&u->GameObject());
  for (auto& u : listMonsters.Entries())
    if (u) engine.Destroy(&u->GameObject());
  listBasePlayer.Clear();
  listEnemyWarrior.Clear();
  listMonsters.Clear();
}

void CanvasUI::LoadRoom(Slot& slot, Room* room) {
  if (!room) return;
  const std::string& name = room->GameObject().Name();
  RoomData* record = slot.dicRoomData ? slot.dicRoomData->Find(name) : nullptr;
  if (record) {
    // A room with a record never uses its placeholders again: the dead stay dead.
    if (record->listUnitData) {
      ExpectUnits(*record->listUnitData);
      for (const UnitData& unit : *record->listUnitData) CreateUnitData(unit);
    }
    // The cubes of the room take back their stage, count and recruits' energies.
    for (auto& cube : listMissionCube) {
      const MissionCubeData* saved = cube && cube->InRoom(name) && slot.dicMissionCubeData
                                         ? slot.dicMissionCubeData->Find(cube->GameObject().Name())
                                         : nullptr;
      if (!saved) continue;
      cube->count = saved->count;
      cube->cubeMissionLevel = static_cast<ECubeMissionLevel>(saved->cubeMissionLevel);
      cube->listMissionCubeUnitData = saved->listMissionCubeUnitData;
    }
  } else if (room->lives) {
    InstantiateChild<Monster>(*room->lives);
  }
  CreateUnitsForMissionCube(name);
  room->GameObject().SetActive(true);
  activeRoom = room;
}

// The lists make room for the whole crowd at once, before its units join one by one.
void CanvasUI::ExpectUnits(const NetList<UnitData>& units) {
  if (units.Count() == 0) return;
  float x0 = units[0].x, z0 = units[0].z, x1 = x0, z1 = z0;
  for (const UnitData& u : units) {
    x0 = std::min(x0, u.x), x1 = std::max(x1, u.x);
    z0 = std::min(z0, u.z), z1 = std::max(z1, u.z);
  }
  listBasePlayer.Expect(x0, z0, x1, z1);
  listMonsters.Expect(x0, z0, x1, z1);
}

// Needs the hero to exist, since the cameras are the hero's. In both branches the wanted camera
// comes on before the other goes off, so the switch itself never leaves both off.
void CanvasUI::SetRoomCam(Room* room) {
  if (!room || !player) return;
  if (room->openCam2) {
    SetActive(player->cameraMain2, true);
    SetActive(player->cameraMain, false);
  } else {
    SetActive(player->cameraMain, true);
    SetActive(player->cameraMain2, false);
  }
  // Set on each call, so a room with closeThunder silences the storm and the next one without it
  // brings it back.
  const bool storm = !room->closeThunder;
  SetActive(thunder_And_Lightning, storm);
  SetActive(rain_Audio, storm);
}

// Clones the template for the record's kind, sets the kind's own fields, and then places and
// activates the clone in the shared steps at the end. A record without energy keeps the template's
// value, which is how CreateWar's recruits get theirs.
engine::Component* CanvasUI::CreateUnitData(const UnitData& unitData) {
  engine::Engine& engine = GetEngine();
  auto clone = [&](engine::Component* tpl) -> engine::SceneObject* {
    return tpl ? &engine.Instantiate(tpl->GameObject()) : nullptr;
  };
  engine::Component* created = nullptr;
  switch (static_cast<EUnitType>(unitData.unitType)) {
    case EUnitType::Player: {
      engine::SceneObject* o = clone(playerAllUnit.Get());
      if (!o) break;
      Player* hero = o->GetComponent<Player>();
      hero->playerType = EPlayerType::Player;
      if (unitData.energy) hero->energy = *unitData.energy;
      // player points to the new hero before the old one is destroyed, so it is not left on the
      // one going away.
      Player* previous = player.Get();
      player = hero;
      SetActive(hero->cameraMain, true);
      if (playerHealthBar) playerHealthBar->UpdateBar(hero->energy, 100);
      if (previous) engine.Destroy(&previous->GameObject());
      created = hero;
      break;
    }
    case EUnitType::MyPlayer: {
      // An orginalType that matches none of the three gives no template, hence no clone, and the
      // call returns null.
      MyPlayer* tpl = unitData.orginalType == static_cast<int>(EPlayerType::Infantary)           ? elfLightInfantry.Get()
                      : unitData.orginalType == static_cast<int>(EPlayerType::HeavyInfantary)    ? elfHeavyInfantry.Get()
                      : unitData.orginalType == static_cast<int>(EPlayerType::HumanHeavyCavalry) ? humanHeavyCavalry.Get()
                                                                                                  : nullptr;
      if (engine::SceneObject* o = clone(tpl)) {
        MyPlayer* soldier = o->GetComponent<MyPlayer>();
        soldier->playerType = static_cast<EPlayerType>(unitData.orginalType);
        if (unitData.energy) soldier->energy = *unitData.energy;
        created = soldier;
      }
      break;
    }
    case EUnitType::Monster: {
      // The number is the monsterType that GetActiveListUnitData stored: 0 takes the cockroach
      // template, 1 the arachnid one, and a 2 would create nothing.
      Monster* tpl = unitData.orginalType == 0 ? cockroachAllUnit.Get()
                     : unitData.orginalType == 1 ? arachnidAllUnit.Get()
                                                 : nullptr;
      if (engine::SceneObject* o = clone(tpl)) {
        Monster* monster = o->GetComponent<Monster>();
        monster->monsterType = static_cast<EMonsterType>(unitData.orginalType);
        if (unitData.energy) monster->energy = *unitData.energy;
        created = monster;
      }
      break;
    }
    // orginalType is not read for a dwarf, so the 0 stored for it has no effect.
    case EUnitType::Dwarf: {
      if (engine::SceneObject* o = clone(dwarfAllUnit.Get())) {
        Dwarf* dwarf = o->GetComponent<Dwarf>();
        if (unitData.energy) dwarf->energy = *unitData.energy;
        created = dwarf;
      }
      break;
    }
    case EUnitType::Enemy:
      break;  // orcs have no template: the war brings new ones
  }
  if (!created) return nullptr;
  // Position and rotation are set while the clone is not yet activated here, so it does not go
  // live at the template's place.
  engine::Transform& t = created->GetTransform();
  t.SetPosition({unitData.x, unitData.y, unitData.z});
  t.SetRotation(engine::QuatFromStored(unitData.rx, unitData.ry, unitData.rz, unitData.rw));
  created->GameObject().SetActive(true);
  return created;
}

}  // namespace hammerhold

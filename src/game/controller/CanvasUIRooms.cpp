// Rooms and the unit factory: what a slot choice and a restore need.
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
#include "game/world/Room.h"

namespace hammerhold {
namespace {

// Clones every placeholder of kind T under source, depth first; monsters
// come from the template of the placeholder's kind.
template <class T>
void InstantiateChild(CanvasUI& ui, engine::SceneObject& source) {
  for (size_t i = 0; i < source.ChildCount(); ++i) {
    engine::SceneObject& child = *source.GetChild(i);
    T* unit = child.GetComponent<T>();
    if (!unit) {
      InstantiateChild<T>(ui, child);
      continue;
    }
    engine::SceneObject* tpl = &child;
    if constexpr (std::is_same_v<T, Monster>) {
      Monster* m = unit->monsterType == EMonsterType::Cockroach  ? ui.cockroachAllUnit.Get()
                   : unit->monsterType == EMonsterType::Arachnid ? ui.arachnidAllUnit.Get()
                                                                 : nullptr;
      if (!m) {
        engine::Log::Warning("a monster placeholder of unknown kind is left out");
        continue;
      }
      tpl = &m->GameObject();
    }
    engine::SceneObject& clone = ui.GetEngine().Instantiate(*tpl);
    clone.GetTransform().SetPosition(child.GetTransform().Position());
    clone.GetTransform().SetRotation(child.GetTransform().Rotation());
    clone.SetActive(true);
  }
}

}  // namespace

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
    if (record->listUnitData)
      for (int32_t i = 0; i < record->listUnitData->Count(); ++i) CreateUnitData((*record->listUnitData)[i]);
  } else if (room->lives) {
    InstantiateChild<Monster>(*this, *room->lives);
  }
  room->GameObject().SetActive(true);
  activeRoom = room;
}

void CanvasUI::SetRoomCam(Room* room) {
  if (!room || !player) return;
  if (room->openCam2) {
    SetActive(player->cameraMain2, true);
    SetActive(player->cameraMain, false);
  } else {
    SetActive(player->cameraMain, true);
    SetActive(player->cameraMain2, false);
  }
  const bool storm = !room->closeThunder;
  SetActive(thunder_And_Lightning, storm);
  SetActive(rain_Audio, storm);
}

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
      Player* previous = player.Get();
      player = hero;
      SetActive(hero->cameraMain, true);
      if (playerHealthBar) playerHealthBar->UpdateBar(hero->energy, 100);
      if (previous) engine.Destroy(&previous->GameObject());
      created = hero;
      break;
    }
    case EUnitType::MyPlayer: {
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
  engine::Transform& t = created->GetTransform();
  t.SetPosition({unitData.x, unitData.y, unitData.z});
  t.SetRotation(engine::QuatFromStored(unitData.rx, unitData.ry, unitData.rz, unitData.rw));
  created->GameObject().SetActive(true);
  return created;
}

}  // namespace hammerhold

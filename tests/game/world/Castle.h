#pragma once
// The main scene with two more rooms built beside it, so that a game walks
// through real doors: RoomMain <-> RoomB (monsters in its placeholders, one
// nested) <-> RoomC (second camera, no storm). Templates the scene lacks are
// made from the unit prefabs.
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "game/controller/CanvasUI.h"
#include "game/data/EUnitType.h"
#include "game/data/GameData.h"
#include "game/hero/Player.h"
#include "game/units/Dwarf.h"
#include "game/units/Monster.h"
#include "game/units/MyPlayer.h"
#include "game/units/TerrainT.h"
#include "game/world/Door.h"
#include "game/world/Room.h"
#include "support/TempDir.h"

namespace hammerhold::testing {

class Castle {
 public:
  static constexpr double kFrame = 1.0 / 50;  // one physics step a frame

  explicit Castle(std::filesystem::path dataFolder) : engine(Settings(std::move(dataFolder))) {
    engine.Adopt(engine::SceneLoader::LoadFile(std::filesystem::path(HH_ASSET_DIR) / "scenes/main.json"));
    canvas = engine.FindIncludingInactive("Canvas")->GetComponent<CanvasUI>();
    main = canvas->roomMain.Get();
    Templates();
    roomB = &AddRoom("RoomB", 1000);
    roomC = &AddRoom("RoomC", 2000);
    roomC->openCam2 = true;
    roomC->closeThunder = true;
    // RoomB's first visit: a cockroach, and an arachnid one level deeper.
    engine::SceneObject& lives = engine.CreateObject("lives", &roomB->GameObject());
    lives.SetActive(false);  // placeholders only stand for monsters; they never play
    roomB->lives = &lives;
    Placeholder(lives, EMonsterType::Cockroach, {1010, 0.05f, 20});
    engine::SceneObject& group = engine.CreateObject("group", &lives);
    Placeholder(group, EMonsterType::Arachnid, {990, 0.05f, 20});
    Pair(*main, {0, 1, 5}, *roomB, {1000, 1, 5}, mainToB, bToMain);
    Pair(*roomB, {1000, 1, -5}, *roomC, {2000, 1, 5}, bToC, cToB);
    engine.Frame(kFrame);  // the controller starts and reads the save
  }

  // New, then a slot: a new game in it.
  void NewGame(void (CanvasUI::*slot)() = &CanvasUI::OnClickSlot1) {
    canvas->OnClickBtNew();
    (canvas->*slot)();
    Step();
  }
  // Load, then a slot.
  void LoadGame(void (CanvasUI::*slot)() = &CanvasUI::OnClickSlot1) {
    canvas->OnClickLoad();
    (canvas->*slot)();
    Step();
  }
  // The hero steps into the door's volume; the next physics step passes it.
  // Returns right after the passage, before the new units have moved.
  void Walk(Door* door) {
    Room* before = canvas->activeRoom.Get();
    canvas->player->GetTransform().SetPosition(door->GetTransform().Position());
    for (int i = 0; i < 3 && canvas->activeRoom.Get() == before; ++i) Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }

  engine::Vec3 Arrival(Door* door) const { return door->positionSphere->GetTransform().Position(); }
  // Units of kind T in play: clones stand at the top of the scene.
  template <class T>
  int Count() const {
    int n = 0;
    for (engine::SceneObject* o : engine.RootObjects())
      if (o->ActiveInHierarchy() && o->GetComponent<T>()) ++n;
    return n;
  }

  engine::Engine engine;
  CanvasUI* canvas = nullptr;
  Room* main = nullptr;
  Room* roomB = nullptr;
  Room* roomC = nullptr;
  Door* mainToB = nullptr;
  Door* bToMain = nullptr;
  Door* bToC = nullptr;
  Door* cToB = nullptr;

 private:
  static engine::EngineSettings Settings(std::filesystem::path folder) {
    engine::EngineSettings s;
    s.dataFolder = std::move(folder);
    return s;
  }

  template <class T>
  void Template(engine::Ref<T>& field, const char* prefab) {
    if (field) return;
    engine::SceneObject& o = engine::SpawnPrefab(engine, prefab);
    o.SetActive(false);
    T* unit = o.GetComponent<T>();
    unit->canvasUI = canvas;
    field = unit;
  }
  void Templates() {
    Template(canvas->cockroachAllUnit, "cockroach");
    Template(canvas->arachnidAllUnit, "arachnid");
    Template(canvas->dwarfAllUnit, "dwarf");
    Template(canvas->elfLightInfantry, "elfLightInfantry");
    Template(canvas->elfHeavyInfantry, "elfHeavyInfantry");
    Template(canvas->humanHeavyCavalry, "humanHeavyCavalry");
  }

  Room& AddRoom(const std::string& name, float x) {
    engine::SceneObject& o = engine.CreateObject(name);
    Room& room = o.AddComponent<Room>();
    engine::SceneObject& ground = engine.CreateObject("Ground", &o);
    ground.GetTransform().SetPosition({x, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
    ground.AddComponent<TerrainT>();
    o.SetActive(false);
    canvas->listRoom.push_back(&room);
    return room;
  }

  void Placeholder(engine::SceneObject& parent, EMonsterType type, engine::Vec3 at) {
    engine::SceneObject& o = engine.CreateObject(type == EMonsterType::Cockroach ? "cockroach" : "arachnid", &parent);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetEulerAngles({0, 90, 0});
    o.AddComponent<Monster>().monsterType = type;
  }

  Door& AddDoor(Room& in, engine::Vec3 at) {
    engine::SceneObject& o = engine.CreateObject("Door", &in.GameObject());
    o.GetTransform().SetPosition(at);
    auto& volume = o.AddComponent<engine::BoxCollider>();
    volume.size = {3, 3, 1};
    volume.isTrigger = true;
    Door& door = o.AddComponent<Door>();
    door.previousRoom = &in;
    door.canvasUI = canvas;
    // Arrival four units in front, outside the door's own volume, facing away from it.
    engine::SceneObject& sphere = engine.CreateObject("positionSphere", &o);
    sphere.GetTransform().SetPosition(at + engine::Vec3(0, 0.1f, -4));
    sphere.GetTransform().SetEulerAngles({0, 180, 0});
    door.positionSphere = &sphere;
    return door;
  }
  void Pair(Room& a, engine::Vec3 atA, Room& b, engine::Vec3 atB, Door*& aToB, Door*& bToA) {
    aToB = &AddDoor(a, atA);
    bToA = &AddDoor(b, atB);
    aToB->nextRoom = &b;
    aToB->nextDoor = bToA;
    bToA->nextRoom = &a;
    bToA->nextDoor = aToB;
  }
};

}  // namespace hammerhold::testing

#pragma once
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/registry/UnitRegistry.h"

namespace engine {
class Animator;
class Button;
class Camera;
class HealthBar;
class Text;
}  // namespace engine

namespace hammerhold {

class AdsScript;
class Door;
class Dwarf;
class EnemyWarrior;
class IPlayer;
class LanguageManager;
class MissionCube;
class Monster;
class MyPlayer;
class Player;
class PnlGameMsgManager;
class Room;
class SaveFiles;
struct AdsData;
struct GameData;
struct Slot;
struct UnitData;
template <class T>
class NetList;

// The one controller of the main scene: menus and slots, rooms and the unit
// factory, the unit registry, the war. Other game components reach each
// other through it.
class CanvasUI : public engine::Component, public UnitRegistry {
 public:
  static void Describe(engine::TypeBuilder<CanvasUI>& t);
  CanvasUI();
  ~CanvasUI() override;

  // Scene fields, in the game's declaration order.
  engine::Ref<engine::Button> btArrow;
  engine::Ref<engine::Button> btSword;
  std::vector<engine::Ref<engine::SceneObject>> listHandEffects;
  std::vector<engine::Ref<Room>> listRoom;
  engine::Ref<engine::Camera> cameraMain;
  engine::Ref<Room> roomMain;
  engine::Ref<engine::SceneObject> mainSphere;
  std::vector<engine::Ref<engine::SceneObject>> firstShipOrcs;
  std::vector<engine::Ref<engine::SceneObject>> listRandomSphere;
  engine::Ref<engine::Animator> animator;
  bool cam1Amin = false;
  std::unique_ptr<LanguageManager> languageManager;
  engine::Ref<PnlGameMsgManager> pnlGameMsgManager;
  engine::Ref<engine::Button> btOK;
  engine::Ref<engine::Button> btNO;
  engine::Ref<engine::Text> lblResult;
  engine::Ref<engine::SceneObject> sphereWarPlane;
  engine::Ref<engine::SceneObject> sphereCastlePlane;
  engine::Ref<engine::SceneObject> rain_Audio;
  engine::Ref<engine::SceneObject> thunder_And_Lightning;
  engine::Ref<engine::SceneObject> pnlMain;
  engine::Ref<engine::SceneObject> pnlSlot;
  engine::Ref<engine::SceneObject> pnlJoystick;
  engine::Ref<engine::Button> btLoad;
  engine::Ref<engine::Button> btContinue;
  engine::Ref<engine::Button> btTalk;
  engine::Ref<engine::Button> btHand;
  engine::Ref<engine::Button> btGive;
  engine::Ref<engine::Button> btSloat1;
  engine::Ref<engine::Button> btSloat2;
  engine::Ref<engine::Button> btSloat3;
  engine::Ref<engine::SceneObject> ships;
  engine::Ref<engine::SceneObject> myPaylers;
  engine::Ref<engine::SceneObject> enemies;
  engine::Ref<engine::SceneObject> monsters;
  engine::Ref<engine::SceneObject> enemiesWait;
  engine::Ref<engine::SceneObject> myPlayersWait;
  engine::Ref<Player> playerAllUnit;
  engine::Ref<Monster> cockroachAllUnit;
  engine::Ref<Monster> arachnidAllUnit;
  engine::Ref<Dwarf> dwarfAllUnit;
  engine::Ref<MyPlayer> elfLightInfantry;
  engine::Ref<MyPlayer> elfHeavyInfantry;
  engine::Ref<MyPlayer> humanHeavyCavalry;
  std::vector<engine::Ref<MissionCube>> listMissionCube;
  engine::Ref<engine::HealthBar> playerHealthBar;
  // listBasePlayer, listEnemyWarrior, listMonsters: the registry it derives from.
  engine::Ref<Player> player;
  engine::Ref<Room> activeRoom;
  engine::Ref<AdsScript> adsScript;
  bool isStartWar = false;
  std::mt19937 random;
  std::unique_ptr<GameData> gameData;  // replaced whole by a load
  bool isNewClick = false;
  std::optional<std::string> activeSlot;
  std::unique_ptr<AdsData> adsData;
  // The save files, one for the controller's life: they remember a save that
  // could not be read, so that the next save keeps it aside. Made at start
  // unless set before.
  std::unique_ptr<SaveFiles> saveFiles;

  LanguageManager* LManager() const { return languageManager.get(); }
  bool IsStartWar() const { return isStartWar; }

  void Start() override;
  // Ends the intro flight and asks whether to go to war.
  void FixedUpdate() override;

  // Main menu and slots.
  void OnClickBtNew();
  void OnClickLoad();
  void OnClickSlot1();
  void OnClickSlot2();
  void OnClickSlot3();
  void OnClickHome();
  void OnClickContinue();
  // What a person expects of a menu beyond the game's own: a way back from
  // the slot panel, and on the desktop a way out of the game.
  void OnClickSlotBack();
  void OnClickQuit();

  // Missions: the cube whose recruit or item the hero touches now, the
  // cubes' recruits and records, and the Talk, Hand and Give buttons.
  MissionCube* MissionCubeInfo() const;
  void MissionCubeInfo(MissionCube* missionCube);
  // Removes every cube's recruits, then the cubes of that room create theirs.
  void CreateUnitsForMissionCube(const std::string& roomName);
  void SaveMissionCube(Slot& slot, MissionCube& missionCube);
  // Records the active room into the active slot and writes the save file.
  void SaveMissionCubeFromMissionCube(MissionCube* missionCube);
  void OnClickTalk();
  void OnClickHand();
  void OnClickGive();

  // The war and its two endings. Every orc's death asks WinControl, the
  // hero's death calls Lost.
  void CreateWar();
  void WinControl();
  void Lost();

  // Touch controls' buttons.
  void OnClickArrow();
  void OnClickSowrd();

  // Rooms and the unit factory.
  // The hero walked into the door: the room it stands in is recorded and
  // left, the next one loaded, and the save file written. A failing write
  // propagates after the room has changed.
  void OpenDoor(Door& door);
  void ClearAllUnits();
  // A unit from its record, or null when no template applies.
  engine::Component* CreateUnitData(const UnitData& unitData);
  // Clones every placeholder of kind T (Monster, EnemyWarrior, MyPlayer) under
  // source, depth first, at the placeholder's place.
  template <class T>
  void InstantiateChild(engine::SceneObject& source);

 private:
  void LoadBtLoad();
  void ShowSlotLabels();
  void OnClickSlot(const std::string& slotName);
  // New over a saved slot sets its game aside rather than dropping it.
  void GiveUpSlot(const std::string& slotName);
  void RestoreGivenUpSlot();
  void StartNew();
  void Initiliazie1();
  void LoadFromSlot();
  Slot& GetSlot();
  void SaveRoomData(Slot& slot, const std::string& roomName, bool isDestroy);
  std::vector<UnitData> GetActiveListUnitData(bool isDestroy);
  UnitData GetUnitData(int32_t unitType, int32_t orginalType, float energy, const engine::SceneObject& gameObject,
                       std::optional<std::string> cubeMissionName) const;
  void LoadRoom(Slot& slot, Room* room);
  void ExpectUnits(const NetList<UnitData>& units);
  void SetRoomCam(Room* room);
  void Load();
  void Save();
  void OnOrcsComingYes();
  void OnOrcsComingNo();
  void ShowResult(std::string LanguageManager::*word, const engine::Color& color);
  // Advertising: the interstitial cap and its counts.
  void ShowIntersitial(const std::string& key, int maxCount);
  void SaveAds(const AdsData& ads);
  void LoadAds();
  void RestoreAds();

  engine::Ref<MissionCube> missionCubeInfo_;
  // The game a slot held before New was chosen on it, kept until the new
  // game's first save takes the slot: a save made while another slot is
  // played must not drop it.
  std::string givenUpSlotName_;
  std::unique_ptr<Slot> givenUpSlot_;
};

}  // namespace hammerhold

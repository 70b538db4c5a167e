// Door passages through the real controller: what a room holds when the hero
// leaves it and comes back, the save each passage writes, and a restore.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Castle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/data/SaveFiles.h"
#include "game/data/SaveFormat.h"
#include "game/world/MissionCube.h"

namespace hammerhold {
namespace {

using testing::Castle;
using testing::ReadBytes;
using testing::TempDir;

// Runs whole games through the controller's menu handlers and the castle's door volumes, and
// checks rooms, unit registries and the save file after a passage. The fixture gives a test its
// own data folder, log capture and castle. A test starts a game, walks a door, then compares live
// state read through the canvas with the save decoded from disk. Walk returns as soon as the
// active room differs, so a Step follows where a check needs units to have started or been
// destroyed. Some tests build a second castle on the same folder to see what a later start makes
// of the file.
UnitData Record(EUnitType type, int32_t orginalType, float energy, engine::Vec3 at) {
  UnitData u;
  u.x = at.x, u.y = at.y, u.z = at.z;
  u.ry = 0.70710677f, u.rw = 0.70710677f;
  u.unitType = static_cast<int32_t>(type);
  u.orginalType = orginalType;
  u.energy = energy;
  return u;
}

// Decodes the bytes on disk rather than looking at the controller's gameData, so a check sees what
// a passage really wrote. The result is a snapshot: a test that walks on has to call this again to
// see the newer save.
GameData SavedFile(const TempDir& dir) { return DecodeGameData(ReadBytes(dir / "edxy.dat")); }

// Both the slot and the room must have a record, since the lookups are dereferenced unchecked. Use
// the reference no longer than g lives; a temporary from SavedFile is good just to the end of the
// full expression.
const NetList<UnitData>& Units(const GameData& g, const std::string& room) {
  return *g.dicSlot->Find("Slot1")->dicRoomData->Find(room)->listUnitData;
}

// A tight bound for positions that are copied, such as a saved arrival point or a unit just made.
// Positions that physics may have touched are compared with looser bounds, 0.5 or 0.1.
bool Near(engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b) < 1e-3f; }
// Across the ground: a hero placed a little above it settles in the next steps.
float Across(engine::Vec3 a, engine::Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

// The order of the members matters. The folder exists before the castle that is given its path,
// and the capture before the castle starts up. Destruction runs backwards, so the castle goes
// before its folder. The canvas reference points into the castle and has to come after it.
class DoorWalk : public ::testing::Test {
 protected:
  TempDir dir;
  engine::LogCapture log;
  Castle castle{dir.Path()};
  CanvasUI& canvas = *castle.canvas;
};

// The first visit has no record to restore, so the monsters come from the placeholders under
// RoomB's lives object, in the order they stand there. The one inside the nested group must be
// found as well, which makes two.
TEST_F(DoorWalk, FirstVisitPopulatesFromThePlaceholdersNestedOnesIncluded) {
  castle.NewGame();
  castle.Walk(castle.mainToB);
  EXPECT_EQ(canvas.activeRoom.Get(), castle.roomB);
  EXPECT_TRUE(castle.roomB->GameObject().ActiveInHierarchy());
  EXPECT_FALSE(castle.main->GameObject().ActiveInHierarchy());
  ASSERT_EQ(canvas.listMonsters.Count(), 2u);
  const Monster& first = *canvas.listMonsters.Entries()[0];
  const Monster& second = *canvas.listMonsters.Entries()[1];
  EXPECT_EQ(first.monsterType, EMonsterType::Cockroach);
  EXPECT_EQ(second.monsterType, EMonsterType::Arachnid);
  EXPECT_LT(glm::length(first.GetTransform().Position() - engine::Vec3(1010, 0.05f, 20)), 0.5f);
  EXPECT_LT(glm::length(second.GetTransform().Position() - engine::Vec3(990, 0.05f, 20)), 0.5f);
  EXPECT_EQ(castle.Count<Monster>(), 2);
  EXPECT_EQ(canvas.listBasePlayer.Count(), 1u) << "the hero, appended again";
  EXPECT_LT(glm::length(canvas.player->GetTransform().Position() - castle.Arrival(castle.bToMain)), 0.5f);
  // Every passage writes the file: this one names RoomB and the hero at its arrival point.
  const GameData saved = SavedFile(dir);
  const Slot& slot = *saved.dicSlot->Find("Slot1");
  EXPECT_EQ(slot.roomName, "RoomB");
  const engine::Vec3 arrival = castle.Arrival(castle.bToMain);
  EXPECT_TRUE(Near({slot.playerData->x, slot.playerData->y, slot.playerData->z}, arrival));
  EXPECT_EQ(slot.playerData->unitType, 0);
  EXPECT_EQ(slot.playerData->orginalType, 1);
  EXPECT_EQ(Units(saved, "RoomMain").Count(), 0) << "the main room was left empty";
  EXPECT_FALSE(slot.dicRoomData->Contains("RoomB")) << "a room gets its record when it is left";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Puts units with distinct energies into RoomB, leaves, and checks three stages: the live units
// are gone, the file lists them, and a second visit makes them again from that list.
TEST_F(DoorWalk, LeftUnitsComeBackWithTheirEnergiesAndPlaces) {
  castle.NewGame();
  castle.Walk(castle.mainToB);
  canvas.CreateUnitData(Record(EUnitType::MyPlayer, 2, 35, {1003, 0.05f, 30}));
  canvas.CreateUnitData(Record(EUnitType::MyPlayer, 4, 61, {997, 0.05f, 30}));
  canvas.CreateUnitData(Record(EUnitType::Dwarf, 0, 40, {1000, 0.05f, 34}));
  // The units made by hand are counted after a frame: the hero and three allies make four.
  castle.Step();
  ASSERT_EQ(canvas.listBasePlayer.Count(), 4u);
  // Only the first monster is changed, so 33 and the untouched 100 tell the two records apart.
  canvas.listMonsters.Entries()[0]->energy = 33;
  castle.Walk(castle.bToMain);
  castle.Step();
  EXPECT_EQ(castle.Count<MyPlayer>() + castle.Count<Dwarf>() + castle.Count<Monster>(), 0) << "left units are destroyed";
  const GameData saved = SavedFile(dir);
  const NetList<UnitData>& left = Units(saved, "RoomB");
  ASSERT_EQ(left.Count(), 5);
  // Allies in registration order, then the monsters.
  const std::vector<std::tuple<int, int, float>> kinds = {{1, 2, 35}, {1, 4, 61}, {4, 0, 40}, {3, 0, 33}, {3, 1, 100}};
  // Three allies and two monsters make five records; the hero is not among them, as his place is
  // in playerData. For i = 1 the row {1, 4, 61} is the MyPlayer made above with orginalType 4 and
  // energy 61.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(left[i].unitType, std::get<0>(kinds[size_t(i)])) << i;
    EXPECT_EQ(left[i].orginalType, std::get<1>(kinds[size_t(i)])) << i;
    EXPECT_EQ(left[i].energy, std::get<2>(kinds[size_t(i)])) << i;
    EXPECT_EQ(left[i].gameType, 0);
  }
  EXPECT_EQ(left[2].cubeMissionName, "") << "a dwarf's cube name is the empty text";
  EXPECT_FALSE(left[0].cubeMissionName.has_value());
  EXPECT_EQ(saved.dicSlot->Find("Slot1")->roomName, "RoomMain");

  castle.Walk(castle.mainToB);
  ASSERT_EQ(canvas.listBasePlayer.Count(), 4u);
  ASSERT_EQ(canvas.listMonsters.Count(), 2u);
  // The live record written when RoomB was left, which is also the one the passage back has just
  // restored from.
  const NetList<UnitData>& again = Units(canvas.gameData.operator*(), "RoomB");
  std::vector<engine::Component*> back;
  // The hero is appended in the passage, the re-created units as they start.
  EXPECT_EQ(canvas.listBasePlayer.Entries()[0].Get(), canvas.player.Get());
  // Starts at 1 to skip the hero. Allies go in first and monsters after, the order of the saved
  // list, so that back[i] and again[i] are the same unit in the checks below.
  for (size_t i = 1; i < 4; ++i) back.push_back(canvas.listBasePlayer.Entries()[i].Get());
  for (auto& m : canvas.listMonsters.Entries()) back.push_back(m.Get());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const engine::Transform& t = back[size_t(i)]->GetTransform();
    EXPECT_LT(glm::length(t.Position() - engine::Vec3(again[i].x, again[i].y, again[i].z)), 0.5f);
    // A quaternion and its negative are the same rotation, so the dot product may come out near 1
    // or near -1; the absolute value accepts both. The Quat constructor takes w first.
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), engine::Quat(again[i].rw, again[i].rx, again[i].ry, again[i].rz))), 1, 1e-3);
  }
  EXPECT_EQ(dynamic_cast<MyPlayer*>(back[0])->energy, 35);
  EXPECT_EQ(dynamic_cast<MyPlayer*>(back[1])->playerType, EPlayerType::HumanHeavyCavalry);
  EXPECT_EQ(dynamic_cast<Dwarf*>(back[2])->energy, 40);
  EXPECT_EQ(dynamic_cast<Monster*>(back[3])->energy, 33);
  EXPECT_EQ(dynamic_cast<Monster*>(back[4])->monsterType, EMonsterType::Arachnid);
}

// Tells an empty record from a missing one. A room without a record is filled from its
// placeholders; one whose record holds no units must stay empty, or killed monsters would return.
TEST_F(DoorWalk, KilledMonstersStayDeadAndAnEmptiedRoomIsNeverRepopulated) {
  castle.NewGame();
  castle.Walk(castle.mainToB);
  // Far more than the 100 energy an untouched monster has, so one blow kills.
  for (auto& m : canvas.listMonsters.Entries()) m->Damage(1000);
  castle.Step();
  ASSERT_EQ(canvas.listMonsters.Count(), 0u) << "dead monsters unregister";
  castle.Walk(castle.bToMain);  // well within the seconds before the bodies go
  castle.Walk(castle.mainToB);
  EXPECT_EQ(canvas.listMonsters.Count(), 0u);
  EXPECT_EQ(Units(SavedFile(dir), "RoomB").Count(), 0) << "an empty record, not no record";
  // A second round trip saves the room again after it was restored from an empty record, which
  // must still not count as a first visit.
  castle.Walk(castle.bToMain);
  castle.Walk(castle.mainToB);
  EXPECT_EQ(canvas.listMonsters.Count(), 0u);
  // 300 frames of 1/50 second are six seconds of play.
  castle.Step(6 * 50);
  EXPECT_EQ(castle.Count<Monster>(), 0) << "the bodies went in their own time";
}

// RoomC is built with openCam2 and closeThunder set. Entering it must switch the hero's camera and
// silence the storm, and going back to RoomB must undo both.
TEST_F(DoorWalk, RoomsChooseTheHerosCameraAndTheStorm) {
  castle.NewGame();
  // This reference holds across the walks because a passage keeps the hero object. Making a unit
  // from a hero record replaces him, and such a reference would then dangle.
  Player& hero = *canvas.player;
  castle.Walk(castle.mainToB);
  castle.Walk(castle.bToC);
  EXPECT_TRUE(hero.cameraMain2->GameObject().ActiveInHierarchy());
  EXPECT_FALSE(hero.cameraMain->GameObject().ActiveInHierarchy());
  EXPECT_FALSE(canvas.thunder_And_Lightning->ActiveInHierarchy());
  EXPECT_FALSE(canvas.rain_Audio->ActiveInHierarchy());
  castle.Walk(castle.cToB);
  EXPECT_TRUE(hero.cameraMain->GameObject().ActiveInHierarchy());
  EXPECT_FALSE(hero.cameraMain2->GameObject().ActiveInHierarchy());
  EXPECT_TRUE(canvas.thunder_And_Lightning->ActiveInHierarchy());
  EXPECT_TRUE(canvas.rain_Audio->ActiveInHierarchy());
}

TEST_F(DoorWalk, HomeThenLoadPlaysOnAtTheArrivalPoint) {
  castle.NewGame();
  // These two checks make sure the intro is on before the load; otherwise finding it off
  // afterwards would prove nothing.
  ASSERT_TRUE(canvas.cam1Amin);
  ASSERT_FALSE(canvas.pnlJoystick->ActiveSelf()) << "the intro hides the controls";
  castle.Walk(castle.mainToB);
  castle.Walk(castle.bToC);
  canvas.OnClickHome();
  castle.LoadGame();
  // The Playing state, whatever was on before.
  EXPECT_TRUE(canvas.pnlJoystick->ActiveInHierarchy());
  EXPECT_FALSE(canvas.cam1Amin);
  EXPECT_FALSE(canvas.ships->ActiveSelf());
  EXPECT_FALSE(canvas.enemiesWait->ActiveSelf());
  EXPECT_FALSE(canvas.myPlayersWait->ActiveSelf());
  for (auto& orc : canvas.firstShipOrcs) EXPECT_FALSE(orc->ActiveSelf());
  EXPECT_FALSE(canvas.cameraMain->GameObject().ActiveSelf());
  EXPECT_TRUE(canvas.player->cameraMain2->GameObject().ActiveInHierarchy()) << "RoomC uses the second camera";
  EXPECT_TRUE(castle.roomC->GameObject().ActiveInHierarchy());
  EXPECT_FALSE(castle.roomB->GameObject().ActiveInHierarchy()) << "the room played before is left";
  EXPECT_FALSE(castle.main->GameObject().ActiveInHierarchy());
  // The hero came through bToC, so he belongs at the arrival point of its partner cToB. That door
  // stands at (2000, 1, 5) and its sphere at (2000, 1.1, 1); height is ignored because he settles
  // onto the ground.
  EXPECT_LT(Across(canvas.player->GetTransform().Position(), castle.Arrival(castle.cToB)), 0.1f);
  EXPECT_EQ(castle.Count<Player>(), 1) << "the old hero is gone";

  // The next start offers the slot from the file and starts there too.
  Castle next(dir.Path());
  // The second castle is given nothing but the folder path, so the slot it offers comes from the
  // file.
  EXPECT_TRUE(next.canvas->btLoad->GameObject().ActiveSelf());
  next.LoadGame();
  EXPECT_EQ(next.canvas->activeRoom.Get(), next.roomC);
  EXPECT_LT(Across(next.canvas->player->GetTransform().Position(), next.Arrival(next.cToB)), 0.1f);
  EXPECT_TRUE(next.canvas->pnlJoystick->ActiveInHierarchy());
}

// New over a saved slot gives its game up only once the new game saves: a
// passage saved while another slot is played keeps the old game in the file.
TEST_F(DoorWalk, ANewGameLeftBeforeItsFirstSaveLeavesItsSlotTheOldGame) {
  // Slot3 gets its old game here, saved in RoomB. Slot1 then walks on to RoomC, so that its next
  // passage back has something new to write.
  castle.NewGame(&CanvasUI::OnClickSlot3);
  castle.Walk(castle.mainToB);
  castle.NewGame(&CanvasUI::OnClickSlot1);
  castle.Walk(castle.mainToB);
  castle.Walk(castle.bToC);
  canvas.OnClickHome();
  // No door is walked in this new game, so it never saves. The slot disappears from the data in
  // memory while the file keeps the old game.
  castle.NewGame(&CanvasUI::OnClickSlot3);
  EXPECT_FALSE(canvas.gameData->dicSlot->Contains("Slot3")) << "the menu no longer offers the old game";
  canvas.OnClickHome();
  castle.LoadGame(&CanvasUI::OnClickSlot1);
  // This passage belongs to Slot1 but writes the whole file, and so shows what becomes of Slot3.
  castle.Walk(castle.cToB);
  const GameData saved = SavedFile(dir);
  ASSERT_TRUE(saved.dicSlot->Contains("Slot3"));
  EXPECT_EQ(saved.dicSlot->Find("Slot3")->roomName, "RoomB");
  EXPECT_EQ(saved.dicSlot->Find("Slot1")->roomName, "RoomB");
  canvas.OnClickHome();
  // Opens the slot choice without picking a slot, just to see which buttons are shown.
  canvas.OnClickLoad();
  EXPECT_TRUE(canvas.btSloat3->GameObject().ActiveSelf()) << "and offers it again";

  // Once the new game has saved, the slot is its own, whatever is played next.
  castle.NewGame(&CanvasUI::OnClickSlot3);
  castle.Walk(castle.mainToB);
  castle.Walk(castle.bToC);
  canvas.OnClickHome();
  castle.LoadGame(&CanvasUI::OnClickSlot1);
  // Slot1 was last saved in RoomB, so after the load the way out is one of RoomB's doors.
  castle.Walk(castle.bToMain);
  EXPECT_EQ(SavedFile(dir).dicSlot->Find("Slot3")->roomName, "RoomC");
  EXPECT_EQ(SavedFile(dir).dicSlot->Find("Slot1")->roomName, "RoomMain");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(DoorWalk, ASlotOfAMissingRoomPlaysInTheMainRoomAndSavesIt) {
  castle.NewGame();
  castle.Walk(castle.mainToB);
  // The name is changed in memory; the load below runs in the same controller and meets it there.
  canvas.gameData->dicSlot->Find("Slot1")->roomName = "RoomGone";
  canvas.OnClickHome();
  castle.LoadGame();
  EXPECT_TRUE(log.Contains("names no room"));
  EXPECT_EQ(canvas.activeRoom.Get(), castle.main);
  EXPECT_TRUE(castle.main->GameObject().ActiveInHierarchy());
  EXPECT_FALSE(castle.roomB->GameObject().ActiveInHierarchy());
  EXPECT_EQ(canvas.gameData->dicSlot->Find("Slot1")->roomName, "RoomMain");
}

TEST_F(DoorWalk, AnUnreadableSaveIsKeptAsideByTheFirstPassage) {
  const std::string damaged = "not a save at all";
  {
    // The fixture's castle has already started on an empty folder. The damaged file is written
    // after that, so the one error counted below comes from the second castle's start.
    testing::WriteText(dir / "edxy.dat", damaged);
    Castle start(dir.Path());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(start.canvas->btLoad->GameObject().ActiveSelf());
    start.NewGame();
    // Leaves the Slot1 game before it has passed a door. The walk in Slot2 is then the first save
    // over the damaged file, and Slot2 is the single slot found in it.
    start.canvas->OnClickHome();
    start.NewGame(&CanvasUI::OnClickSlot2);
    start.Walk(start.mainToB);
  }
  EXPECT_EQ(testing::ReadText(dir / "edxy.dat.unreadable"), damaged);
  EXPECT_EQ(SavedFile(dir).dicSlot->Count(), 1);
}

// Fails the write of the save; meanwhile another thread sees whether the
// registry is still locked.
class LockWatchingFailure : public FileSink {
 public:
  explicit LockWatchingFailure(CanvasUI& canvas) : canvas_(canvas) {}
  // Set once, during the write, while got turns true whenever the watcher gets through. Both true
  // means that the locks were held at the write and released later.
  std::atomic<bool> lockedDuringWrite{false};
  std::atomic<bool> got{false};
  std::thread watcher;

 protected:
  // Asks from a second thread, because a lock shows as taken only to a thread that does not hold
  // it. The watcher counts the three registries and sets got at the end; if it is still waiting
  // after the pause, at least one was locked. One sink serves one failed write: assigning to a
  // std::thread that has not been joined ends the process.
  ssize_t WriteSome(int, const uint8_t*, size_t, size_t) override {
    watcher = std::thread([this] {
      canvas_.listBasePlayer.Count();
      canvas_.listMonsters.Count();
      canvas_.listEnemyWarrior.Count();
      got = true;
    });
    // Gives the watcher time to start and finish if nothing blocks it. Without the pause, got
    // could be false merely because the thread had not run yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lockedDuringWrite = !got;
    // Set last, since starting a thread or sleeping may change errno. Returning -1 with ENOSPC
    // looks like a write to a full disk.
    errno = ENOSPC;
    return -1;
  }

 private:
  CanvasUI& canvas_;
};

TEST_F(DoorWalk, AFailedSaveAfterThePassageLeavesTheRoomChangedAndTheOldFileWhole) {
  castle.NewGame();
  castle.Walk(castle.mainToB);
  // Taken after a good save, so the file names RoomB and any later change to it would show.
  const auto before = ReadBytes(dir / "edxy.dat");
  // Shared so that the test can still read the flags and join the thread after handing the sink to
  // SaveFiles.
  auto sink = std::make_shared<LockWatchingFailure>(canvas);
  canvas.saveFiles = std::make_unique<SaveFiles>(dir.Path(), sink);
  castle.Walk(castle.bToC);
  // A joinable thread proves that the save reached the sink. The join waits until the watcher has
  // had all three locks, and it must come before the sink is destroyed, as destroying an unjoined
  // std::thread ends the process.
  ASSERT_TRUE(sink->watcher.joinable());
  sink->watcher.join();
  EXPECT_TRUE(sink->lockedDuringWrite) << "the three locks are held to the end";
  EXPECT_TRUE(sink->got) << "and released when the write fails";
  EXPECT_EQ(canvas.activeRoom.Get(), castle.roomC) << "the room changed before the write failed";
  EXPECT_TRUE(castle.roomC->GameObject().ActiveInHierarchy());
  // Memory has moved on to RoomC while the file still says RoomB; a failed save does not turn the
  // passage back.
  EXPECT_EQ(*canvas.gameData->dicSlot->Find("Slot1")->roomName, "RoomC");
  EXPECT_TRUE(log.Contains("cannot write"));
  EXPECT_EQ(ReadBytes(dir / "edxy.dat"), before);
  // The game goes on, and the locks are free again.
  canvas.saveFiles = std::make_unique<SaveFiles>(dir.Path());
  castle.Step(10);
  castle.Walk(castle.cToB);
  EXPECT_EQ(SavedFile(dir).dicSlot->Find("Slot1")->roomName, "RoomB");
}

// The same outcome through the ordinary file writing: a folder occupies the temporary name the
// save needs, so the real save file is never touched. Removing the folder lets the next passage
// save again.
TEST_F(DoorWalk, ASaveThatCannotBeCreatedFailsTheSameWay) {
  castle.NewGame();
  castle.Walk(castle.mainToB);
  const auto before = ReadBytes(dir / "edxy.dat");
  // Nothing can be written where a folder stands, not even by root.
  std::filesystem::create_directory(dir / "edxy.dat.tmp");
  castle.Walk(castle.bToC);
  EXPECT_EQ(canvas.activeRoom.Get(), castle.roomC);
  EXPECT_TRUE(log.Contains("The save after passing"));
  EXPECT_EQ(ReadBytes(dir / "edxy.dat"), before);
  std::filesystem::remove(dir / "edxy.dat.tmp");
  castle.Walk(castle.cToB);
  EXPECT_EQ(SavedFile(dir).dicSlot->Find("Slot1")->roomName, "RoomB");
}

// Recruits are stored with their cube, not in the room's unit list, so they must come back once
// and not twice. The cube is hung under RoomB and listed with the controller before the game
// starts; its record is found under the object's name, CubeB.
TEST_F(DoorWalk, RecruitsComeBackWithTheirEnergiesThroughTheirCube) {
  engine::SceneObject& o = castle.engine.CreateObject("CubeB", &castle.roomB->GameObject());
  o.GetTransform().SetPosition({1000, 0.05f, 40});
  MissionCube& cube = o.AddComponent<MissionCube>();
  cube.canvasUI = &canvas;
  cube.room = &castle.roomB->GameObject();
  cube.unitType = EUnitType::MyPlayer;
  cube.playerType = EPlayerType::Infantary;
  cube.count = 2;
  canvas.listMissionCube.push_back(&cube);
  castle.NewGame();
  castle.Walk(castle.mainToB);
  ASSERT_EQ(cube.listIPlayer.size(), 2u);
  cube.listIPlayer[0]->energy = 30;
  cube.listIPlayer[1]->energy = 60;
  castle.Step();
  castle.Walk(castle.bToMain);
  const GameData saved = SavedFile(dir);
  EXPECT_EQ(Units(saved, "RoomB").Count(), 2) << "the two monsters; recruits are their cube's";
  const MissionCubeData& record = *saved.dicSlot->Find("Slot1")->dicMissionCubeData->Find("CubeB");
  ASSERT_EQ(record.listMissionCubeUnitData->Count(), 2);
  EXPECT_EQ((*record.listMissionCubeUnitData)[0].energy, 30);
  EXPECT_EQ((*record.listMissionCubeUnitData)[1].energy, 60);
  castle.Walk(castle.mainToB);
  ASSERT_EQ(cube.listIPlayer.size(), 2u);
  EXPECT_EQ(cube.listIPlayer[0]->energy, 30);
  EXPECT_EQ(cube.listIPlayer[1]->energy, 60);
  // The recruits of the first visit need a frame to go; after it, the two new ones are all that is
  // counted.
  castle.Step();
  EXPECT_EQ(castle.Count<MyPlayer>(), 2) << "the recruits of the first visit are gone";
}

TEST_F(DoorWalk, OnlyTheHeroPassesADoor) {
  castle.NewGame();
  castle.Walk(castle.mainToB);
  Monster& monster = *canvas.listMonsters.Entries()[0];
  // Puts a monster where the hero would set off the passage, then allows two physics steps for the
  // trigger to notice it.
  monster.GetTransform().SetPosition(castle.bToC->GetTransform().Position());
  castle.Step(2);
  EXPECT_EQ(canvas.activeRoom.Get(), castle.roomB);
}

TEST_F(DoorWalk, APlaceholderOfAKindWithoutTemplateIsLeftOutWithAWarning) {
  // Added before the first visit, since that is when the placeholders are read. The two ordinary
  // ones must still be made beside it.
  engine::SceneObject& odd = castle.engine.CreateObject("oddBeast", castle.roomB->lives.Get());
  odd.AddComponent<Monster>().monsterType = static_cast<EMonsterType>(7);
  castle.NewGame();
  castle.Walk(castle.mainToB);
  EXPECT_EQ(canvas.listMonsters.Count(), 2u);
  EXPECT_TRUE(log.Contains("oddBeast"));
}

// The unit factory, row by row.
struct FactoryRow {
  EUnitType type;
  int32_t orginalType;
  const char* made;  // "" for nothing
};

// Goes through the pairs of unitType and orginalType, including ones that must make nothing, then
// the special cases: a record without energy or rotation, and the hero's. The Dwarf row has
// orginalType 5 to show that a dwarf is made whatever that number is.
TEST_F(DoorWalk, TheFactoryMakesWhatEachRecordNames) {
  castle.NewGame();
  const FactoryRow rows[] = {{EUnitType::MyPlayer, 2, "elfLight"}, {EUnitType::MyPlayer, 3, "elfHeavy"},
                             {EUnitType::MyPlayer, 4, "cavalry"},  {EUnitType::MyPlayer, 0, ""},
                             {EUnitType::MyPlayer, 1, ""},         {EUnitType::Enemy, 0, ""},
                             {EUnitType::Monster, 0, "cockroach"}, {EUnitType::Monster, 1, "arachnid"},
                             {EUnitType::Monster, 2, ""},          {EUnitType::Dwarf, 5, "dwarf"},
                             {static_cast<EUnitType>(9), 0, ""}};
  for (const FactoryRow& row : rows) {
    SCOPED_TRACE(std::to_string(int(row.type)) + "/" + std::to_string(row.orginalType));
    UnitData record = Record(row.type, row.orginalType, 42, {3, 0.05f, 4});
    engine::Component* made = canvas.CreateUnitData(record);
    const std::string want = row.made;
    // An assertion, not an expectation, because the checks below use the pointer. A row that makes
    // nothing ends at the continue.
    ASSERT_EQ(made != nullptr, !want.empty());
    if (!made) continue;
    EXPECT_TRUE(made->GameObject().ActiveSelf());
    // Units stand at the top of the scene, which is where the castle's Count looks for them.
    EXPECT_EQ(made->GameObject().Parent(), nullptr);
    EXPECT_TRUE(Near(made->GetTransform().Position(), {3, 0.05f, 4}));
    if (auto* soldier = dynamic_cast<MyPlayer*>(made)) {
      EXPECT_EQ(int(soldier->playerType), row.orginalType);
      EXPECT_EQ(soldier->energy, 42);
      const MyPlayer* tpl = want == "elfLight" ? canvas.elfLightInfantry.Get()
                            : want == "elfHeavy" ? canvas.elfHeavyInfantry.Get()
                                                 : canvas.humanHeavyCavalry.Get();
      EXPECT_EQ(made->GameObject().Name(), tpl->GameObject().Name());
    } else if (auto* monster = dynamic_cast<Monster*>(made)) {
      EXPECT_EQ(int(monster->monsterType), row.orginalType);
      EXPECT_EQ(monster->energy, 42);
      EXPECT_EQ(made->GameObject().Name(), want == "cockroach" ? canvas.cockroachAllUnit->GameObject().Name()
                                                               : canvas.arachnidAllUnit->GameObject().Name());
    } else {
      EXPECT_EQ(dynamic_cast<Dwarf*>(made)->energy, 42);
    }
  }
  // A record without energy keeps the template's; zero rotation is none.
  UnitData bare = Record(EUnitType::Dwarf, 0, 0, {0, 0.05f, 0});
  bare.energy.reset();
  // A quaternion of four zeros is no rotation at all and cannot be normalised. The unit must come
  // out unturned, with w at 1 or -1.
  bare.ry = bare.rw = 0;
  auto* dwarf = dynamic_cast<Dwarf*>(canvas.CreateUnitData(bare));
  EXPECT_EQ(dwarf->energy, canvas.dwarfAllUnit->energy);
  EXPECT_NEAR(std::abs(dwarf->GetTransform().Rotation().w), 1, 1e-6);
  // The hero row replaces the hero.
  engine::Ref<Player> old = canvas.player;
  // The orginalType of 3 is there to be ignored: the new hero's playerType is Player all the same.
  auto* hero = dynamic_cast<Player*>(canvas.CreateUnitData(Record(EUnitType::Player, 3, 64, {1, 0.05f, 1})));
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(canvas.player.Get(), hero);
  EXPECT_EQ(hero->playerType, EPlayerType::Player);
  EXPECT_EQ(hero->energy, 64);
  EXPECT_TRUE(hero->cameraMain->GameObject().ActiveSelf());
  castle.Step();
  EXPECT_EQ(canvas.player.Get(), hero);
  // The old hero is checked through a Ref, which turns false once its object is destroyed; a raw
  // pointer could not tell.
  EXPECT_FALSE(old) << "the previous hero is destroyed";
}

}  // namespace
}  // namespace hammerhold

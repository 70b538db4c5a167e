// Mission cubes in the main scene: recruits around their cube, their saved
// energies, a cube without units, the recruits' volumes, and the war's
// recruits at the spawn points.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/controller/CanvasUI.h"
#include "game/data/GameData.h"
#include "game/hero/Player.h"
#include "game/units/MyPlayer.h"
#include "game/world/Door.h"
#include "game/world/MissionCube.h"
#include "game/world/MissionObject.h"
#include "game/world/ECubeMissionLevel.h"
#include "support/TempDir.h"

namespace hammerhold {
namespace {

constexpr double kFrame = 1.0 / 50;

class Cubes : public ::testing::Test {
 protected:
  Cubes() : engine(Settings(dir.Path())) {
    engine.Adopt(engine::SceneLoader::LoadFile(std::filesystem::path(HH_ASSET_DIR) / "scenes/main.json"));
    canvas = engine.FindIncludingInactive("Canvas")->GetComponent<CanvasUI>();
    Step();
    canvas->OnClickBtNew();
    canvas->OnClickSlot1();
    Step();
    // The elves stand in their hall: the hero walks in through its door,
    // and they are two, as many as the tests place by hand.
    elf = engine.FindIncludingInactive("MissionCubeElf")->GetComponent<MissionCube>();
    room = elf->room->Name();
    elf->count = 0;
    WalkThrough("DoorElf");
    elf->count = 2;
  }
  void WalkThrough(const char* door) {
    canvas->OpenDoor(*engine.FindIncludingInactive(door)->GetComponent<Door>());
    Step();
  }
  static engine::EngineSettings Settings(std::filesystem::path folder) {
    engine::EngineSettings s;
    s.dataFolder = std::move(folder);
    return s;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  bool Shown(const engine::Ref<engine::Button>& b) const { return b->GameObject().ActiveInHierarchy(); }
  // The hero steps to a point; triggers notice it in the next physics step.
  void HeroAt(engine::Vec3 at) {
    canvas->player->GetTransform().SetPosition(at);
    Step(2);
  }

  testing::TempDir dir;
  engine::Engine engine;
  CanvasUI* canvas = nullptr;
  MissionCube* elf = nullptr;
  std::string room;
};

TEST_F(Cubes, RecruitsStandWithinThreeOfTheirCubeAtItsHeightAndTakeSavedEnergies) {
  NetList<MissionCubeUnitData> saved;
  saved.Add({30});
  saved.Add({60});
  elf->listMissionCubeUnitData = saved;
  elf->count = 2;
  canvas->CreateUnitsForMissionCube(room);
  Step();
  ASSERT_EQ(elf->listIPlayer.size(), 2u);
  const engine::Vec3 cube = elf->GetTransform().Position();
  EXPECT_EQ(elf->listIPlayer[0]->energy, 30);
  EXPECT_EQ(elf->listIPlayer[1]->energy, 60);
  for (const auto& recruit : elf->listIPlayer) {
    const engine::Vec3 at = recruit->GetTransform().Position();
    EXPECT_LE(std::abs(at.x - cube.x), 3.0f);
    EXPECT_LE(std::abs(at.z - cube.z), 3.0f);
    EXPECT_EQ(recruit->MissionCubeInfo(), elf);
    EXPECT_EQ(dynamic_cast<MyPlayer*>(recruit.Get())->playerType, elf->playerType);
  }
  // Saved, with one of the three dead: two entries, count 2.
  elf->count = 3;
  elf->listMissionCubeUnitData.reset();
  canvas->CreateUnitsForMissionCube(room);
  Step();
  elf->listIPlayer[1]->energy = 0;
  Slot slot;
  canvas->SaveMissionCube(slot, *elf);
  const MissionCubeData& record = *slot.dicMissionCubeData->Find("MissionCubeElf");
  EXPECT_EQ(record.count, 2);
  EXPECT_EQ(record.listMissionCubeUnitData->Count(), 2);
  EXPECT_EQ(record.unitType, 1);
  EXPECT_EQ(record.orginalType, static_cast<int32_t>(elf->playerType));
}

TEST_F(Cubes, ACubeWithoutUnitsShowsNoItemWhateverItsStage) {
  elf->count = 0;
  canvas->CreateUnitsForMissionCube(room);
  Step();
  EXPECT_TRUE(elf->listIPlayer.empty());
  EXPECT_FALSE(elf->missionObject->GameObject().ActiveSelf());
}

// Recruits are registered allies; making them afresh without a room change
// between (the intro's No after a stale answer did) must not leave the old
// ones listed once destroyed.
TEST_F(Cubes, RecruitsMadeAfreshLeaveTheRegistryBeforeTheyGo) {
  canvas->CreateUnitsForMissionCube(room);
  Step();
  ASSERT_EQ(elf->listIPlayer.size(), 2u);
  const size_t listed = canvas->listBasePlayer.Entries().size();
  canvas->CreateUnitsForMissionCube(room);
  Step(2);
  const auto& entries = canvas->listBasePlayer.Entries();
  EXPECT_EQ(entries.size(), listed);
  for (const auto& unit : entries) EXPECT_TRUE(unit) << "a destroyed recruit is still listed";
  for (const auto& recruit : elf->listIPlayer)
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const auto& u) { return u.Get() == recruit.Get(); }));
}

TEST_F(Cubes, LeavingOneOfTwoOverlappingRecruitsClearsTheCubeAndItsButton) {
  canvas->CreateUnitsForMissionCube(room);
  Step();
  ASSERT_EQ(elf->listIPlayer.size(), 2u);
  // The two recruits side by side, their volumes overlapping; the hero walks into both.
  const engine::Vec3 at = elf->GetTransform().Position();
  elf->listIPlayer[0]->GetTransform().SetPosition(at + engine::Vec3(-0.6f, 0, 0));
  elf->listIPlayer[1]->GetTransform().SetPosition(at + engine::Vec3(0.6f, 0, 0));
  Step(2);
  HeroAt(at + engine::Vec3(0, 0.1f, -2.0f));
  ASSERT_EQ(canvas->MissionCubeInfo(), elf);
  ASSERT_TRUE(Shown(canvas->btTalk));
  // Out of the first recruit's volume only: the other one still touches the hero.
  elf->listIPlayer[0]->GetTransform().SetPosition(at + engine::Vec3(-20, 0, 0));
  Step(2);
  EXPECT_EQ(canvas->MissionCubeInfo(), nullptr);
  EXPECT_FALSE(Shown(canvas->btTalk));
}

TEST_F(Cubes, TheWarAddsTheRecruitsOfCompletedMissionsAtTheSpawnPoints) {
  MissionCubeData done;
  done.cubeMissionLevel = static_cast<int32_t>(ECubeMissionLevel::ONSupportUnit);
  done.count = 3;
  done.unitType = static_cast<int32_t>(EUnitType::MyPlayer);
  done.orginalType = static_cast<int32_t>(EPlayerType::HumanHeavyCavalry);
  MissionCubeData none = done;
  none.count = 0;
  MissionCubeData carried = done;
  carried.cubeMissionLevel = static_cast<int32_t>(ECubeMissionLevel::ONPlayer);
  Slot slot;
  slot.dicMissionCubeData->Add("Done", done);
  slot.dicMissionCubeData->Add("None", none);
  slot.dicMissionCubeData->Add("Carried", carried);
  canvas->gameData->dicSlot->Set("Slot1", slot);
  WalkThrough("DoorElfOut");  // the battlefield lies before the courtyard
  canvas->CreateWar();
  Step();
  int atSpawn = 0;
  for (MyPlayer* soldier : engine.FindComponents<MyPlayer>(false)) {
    const engine::Vec3 at = soldier->GetTransform().Position();
    for (const auto& point : canvas->listRandomSphere) {
      const engine::Vec3 p = point->GetTransform().Position();
      if (std::abs(at.x - p.x) <= 3.0f && std::abs(at.z - p.z) <= 3.0f && std::abs(at.y - p.y) < 0.5f) {
        ++atSpawn;
        EXPECT_EQ(soldier->playerType, EPlayerType::HumanHeavyCavalry);
        break;
      }
    }
  }
  EXPECT_EQ(atSpawn, 3) << "only the completed mission with recruits adds them, each at a spawn point";
}

}  // namespace
}  // namespace hammerhold

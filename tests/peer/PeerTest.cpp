// Our files read by a real BinaryFormatter (Mono) and its files read by us,
// compared field for field through their descriptions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/SaveFormat.h"
#include "game/world/Castle.h"
#include "support/DescribeSave.h"
#include "support/SaveSamples.h"
#include "support/TempDir.h"

namespace hammerhold {
namespace {

using testing::ReadBytes;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

void RunPeer(const std::vector<std::string>& args) {
  std::string command = "mono '" HH_PEER_EXE "'";
  for (const auto& a : args) command += " '" + a + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(PeerTest, RichGameDataBothWays) {
  TempDir dir;
  const GameData rich = samples::Rich();
  WriteText(dir / "ours.dat", EncodeSave(rich));
  RunPeer({"samples", dir.Path().string(), "describe", (dir / "ours.dat").string(), (dir / "ours.txt").string()});

  const std::string expected = describe::Of(rich);
  EXPECT_EQ(ReadText(dir / "rich.txt"), expected) << "the two sample recipes differ";
  EXPECT_EQ(ReadText(dir / "ours.txt"), expected) << "BinaryFormatter read our file differently";
  EXPECT_EQ(describe::Of(DecodeGameData(ReadBytes(dir / "rich.dat"))), expected) << "we read BinaryFormatter's file differently";
  EXPECT_EQ(describe::Of(DecodeGameData(ReadBytes(dir / "large.dat"))),
            describe::Of(DecodeGameData(testing::AsBytes(EncodeSave(DecodeGameData(ReadBytes(dir / "large.dat")))))));
}

TEST(PeerTest, AdsDataBothWays) {
  TempDir dir;
  const AdsData ads = samples::Ads();
  WriteText(dir / "ours.dat", EncodeSave(ads));
  RunPeer({"samples", dir.Path().string(), "describe", (dir / "ours.dat").string(), (dir / "ours.txt").string()});

  const std::string expected = describe::Of(ads);
  EXPECT_EQ(ReadText(dir / "ads.txt"), expected);
  EXPECT_EQ(ReadText(dir / "ours.txt"), expected);
  EXPECT_EQ(describe::Of(DecodeAdsData(ReadBytes(dir / "ads.dat"))), expected);
}

// A file may carry any bucket-table size; both sides must rebuild the same
// map from it, whose size shows in the next save.
TEST(PeerTest, MapsRebuiltFromAnyTableSizeAgree) {
  TempDir dir;
  const std::vector<int32_t> sizes = {1, 2, 4, 8, 100, 1000};
  std::vector<std::string> args;
  for (const int32_t size : sizes) {
    AdsData ads = samples::Ads();
    std::string bytes = EncodeSave(ads);
    // HashSize follows Version and the comparer reference in the map record.
    const std::string version = {5, 0, 0, 0, 9};
    const size_t at = bytes.find(version);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.substr(at + 9, 4), std::string({3, 0, 0, 0}));
    for (int i = 0; i < 4; ++i) bytes[at + 9 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    const std::string name = "hash" + std::to_string(size);
    WriteText(dir / (name + ".dat"), bytes);
    args.insert(args.end(), {"describe", (dir / (name + ".dat")).string(), (dir / (name + ".txt")).string()});
  }
  RunPeer(args);
  for (const int32_t size : sizes) {
    const std::string name = "hash" + std::to_string(size);
    EXPECT_EQ(describe::Of(DecodeAdsData(ReadBytes(dir / (name + ".dat")))), ReadText(dir / (name + ".txt"))) << name;
  }
}

// What door passages write, as a game plays: every kind of record the room
// save makes, read back by BinaryFormatter field for field.
TEST(PeerTest, DoorPassageFilesReadInDotNet) {
  TempDir dir;
  {
    testing::Castle castle(dir.Path());
    CanvasUI& canvas = *castle.canvas;
    castle.NewGame();
    castle.Walk(castle.mainToB);
    for (const auto& [type, orginal, energy] : std::vector<std::tuple<EUnitType, int, float>>{
             {EUnitType::MyPlayer, 2, 35.5f}, {EUnitType::MyPlayer, 3, 0.25f}, {EUnitType::Dwarf, 0, 40}}) {
      UnitData u;
      u.x = 1000 + energy / 10, u.y = 0.05f, u.z = 30;
      u.unitType = static_cast<int32_t>(type);
      u.orginalType = orginal;
      u.energy = energy;
      canvas.CreateUnitData(u);
    }
    castle.Step();
    canvas.listMonsters.Entries()[1]->energy = 12.75f;
    castle.Walk(castle.bToC);
    castle.Walk(castle.cToB);
    castle.Walk(castle.bToMain);
  }
  RunPeer({"describe", (dir / "edxy.dat").string(), (dir / "edxy.txt").string()});
  const GameData ours = DecodeGameData(ReadBytes(dir / "edxy.dat"));
  EXPECT_EQ(ours.dicSlot->Find("Slot1")->dicRoomData->Find("RoomB")->listUnitData->Count(), 5);
  EXPECT_EQ(ReadText(dir / "edxy.txt"), describe::Of(ours));
}

}  // namespace
}  // namespace hammerhold

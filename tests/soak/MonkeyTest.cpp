// The monkey on the main scene for HH_MONKEY_SECONDS of game time (two
// minutes unless set) from the seed HH_MONKEY_SEED (1 unless set); at the end
// the .NET peer reads the files it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "game/data/SaveFormat.h"
#include "soak/Monkey.h"
#include "support/DescribeSave.h"
#include "support/TempDir.h"

namespace hammerhold::testing {
namespace {

double FromEnvironment(const char* name, double otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::stod(value) : otherwise;
}

// The files as the game left them, read by a real BinaryFormatter (ctest
// builds it first), field for field as we read them.
void ReadInDotNet(const TempDir& dir) {
  ASSERT_TRUE(std::filesystem::exists(HH_PEER_EXE)) << HH_PEER_EXE << " is missing: ctest -R peer_build builds it";
  for (const std::string name : {"edxy", "ads"}) {
    const auto file = dir / (name + ".dat"), text = dir / (name + ".txt");
    if (!std::filesystem::exists(file)) continue;
    const std::string command = "mono '" HH_PEER_EXE "' describe '" + file.string() + "' '" + text.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto bytes = ReadBytes(file);
    EXPECT_EQ(ReadText(text), name == "edxy" ? describe::Of(DecodeGameData(bytes)) : describe::Of(DecodeAdsData(bytes)))
        << name << ".dat reads otherwise in .NET";
  }
}

TEST(Monkey, PlaysTheMainSceneWithNothingLost) {
  TempDir dir;
  const double seconds = FromEnvironment("HH_MONKEY_SECONDS", 120);
  Monkey monkey(dir.Path(), static_cast<uint32_t>(FromEnvironment("HH_MONKEY_SEED", 1)));
  monkey.Play(seconds);
  for (const std::string& fault : monkey.Faults()) ADD_FAILURE() << fault;
  const MonkeyFigures& f = monkey.Figures();
  std::string rooms, buttons;
  for (const auto& r : f.roomsVisited) rooms += " " + r;
  for (const auto& b : f.buttonsPressed) buttons += " " + b;
  std::cout << seconds << " s of game time: " << f.actions << " actions, " << f.presses << " presses, " << f.goTos
            << " go-tos (" << f.arrivals << " arrived), " << f.doorWalks << " room changes, " << f.wars << " wars, " << f.saveFaults
            << " save faults, " << f.savesSeen << " saves seen\n  rooms:" << rooms << "\n  buttons:" << buttons
            << "\n  between wars: objects " << f.objectsAtMinute << " in the first minute, " << f.objectsPeak
            << " at most after; live heap " << (f.heapAtMinute >> 20) << " MiB in the first minute, "
            << (f.heapPeak >> 20) << " MiB at most after\n  objects in a war at most " << f.objectsInWarPeak
            << "\n  resident at most";
  for (const auto& [minute, kb] : f.rssPeakKbUpToMinute)
    if (minute * 60 <= seconds) std::cout << " " << kb / 1024 << " MiB up to " << minute << " min,";
  std::cout << " " << std::max(f.rssAtMinuteKb, f.rssPeakKb) / 1024 << " MiB in all\n";
  EXPECT_GT(f.presses, 0);
  ReadInDotNet(dir);
}

}  // namespace
}  // namespace hammerhold::testing

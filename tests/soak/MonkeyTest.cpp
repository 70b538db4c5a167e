// The monkey on the main scene for HH_MONKEY_SECONDS of game time (two
// minutes unless set) from the seed HH_MONKEY_SEED (1 unless set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "soak/Monkey.h"
#include "support/TempDir.h"

namespace hammerhold::testing {
namespace {

double FromEnvironment(const char* name, double otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::stod(value) : otherwise;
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
  std::cout << seconds << " s of game time: " << f.actions << " actions, " << f.presses << " presses, "
            << f.doorWalks << " door walks, " << f.saveFaults << " save faults, " << f.savesSeen
            << " saves seen\n  rooms:" << rooms << "\n  buttons:" << buttons << "\n  objects " << f.objectsAtMinute
            << " in the first minute, " << f.objectsPeak << " at most after; resident " << f.rssAtMinuteKb / 1024
            << " MiB in the first minute, " << f.rssPeakKb / 1024 << " MiB at most after\n";
  EXPECT_GT(f.presses, 0);
}

}  // namespace
}  // namespace hammerhold::testing

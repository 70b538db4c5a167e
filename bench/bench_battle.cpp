// Cost of one physics step of a pitched battle: half soldiers, half orcs, in
// two lines facing each other, measured once the fronts are engaged. Every
// size keeps the same spacing and the same depth of ranks, and grows in
// width only, so the same density, the same share of units at the front and
// within reach of the enemy (blocks as wide as deep would put ever fewer in
// contact as they grow); every measurement builds a fresh field; the sizes
// take turns over several rounds and each reports its median. Time is this
// thread's processor time, so other work on the machine does not count.
// The field is seen as in the game: through the hero's camera from behind the
// middle of the allied line, so units out of its view pose as they do there.
//
//   bench_battle [--sizes 200,1000,2000,4000] [--rounds 3] [--steps 50] [--camera hero|none]
//   bench_battle --sizes 250,500,1000,2000,4000,8000   (the cost curve)
//
// Under callgrind only the timed steps are collected, without the set-up:
//   valgrind --tool=callgrind --collect-atstart=no [--cache-sim=yes] bench_battle --sizes 1000 --rounds 1
#include <time.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "../tests/game/units/Battlefield.h"

namespace hammerhold {
namespace {

constexpr float kSpacing = 2.2f;
constexpr int kRanks = 10;          // the depth of each side's line
constexpr int kEngageFrames = 100;  // start, close in and engage

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

bool heroCamera = true;

void Deploy(Battlefield& field, int combatants) {
  const int perSide = combatants / 2;
  const int perRow = (perSide + kRanks - 1) / kRanks;
  for (int i = 0; i < perSide; ++i) {
    const float x = (i % perRow) * kSpacing - perRow * kSpacing / 2, row = (i / perRow) * kSpacing;
    field.Spawn("orcInfantry", x, 6 + row, 180);
    field.Spawn("elfLightInfantry", x, -6 - row);
  }
  if (!heroCamera) return;
  // The hero's own camera (its place and tilt on the hero prefab), the hero
  // standing a pace behind the last rank.
  engine::SceneObject& camera = field.engine.CreateObject("heroCamera");
  camera.GetTransform().SetPosition(engine::Vec3(0, 3.2f, -6 - kRanks * kSpacing - 6));
  camera.GetTransform().SetEulerAngles(engine::Vec3(14, 0, 0));
  camera.AddComponent<engine::Camera>();
}

// Kept out of line so that a profiler can collect these steps alone.
[[gnu::noinline]] double TimedSteps(Battlefield& field, int steps) {
  const double t0 = ThreadSeconds();
  CALLGRIND_TOGGLE_COLLECT;
  field.Step(steps);
  CALLGRIND_TOGGLE_COLLECT;
  return (ThreadSeconds() - t0) / steps;
}

double SecondsPerStep(int combatants, int steps) {
  Battlefield field;
  Deploy(field, combatants);
  field.Step(kEngageFrames);
  return TimedSteps(field, steps);
}

std::vector<int> ParseSizes(const std::string& list) {
  std::vector<int> sizes;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) sizes.push_back(std::max(2, std::atoi(item.c_str())));
  return sizes;
}

}  // namespace
}  // namespace hammerhold

int main(int argc, char** argv) {
  hammerhold::RegisterTypes();
  std::vector<int> sizes = {200, 1000, 2000, 4000};
  int rounds = 3, steps = 50;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--sizes") sizes = hammerhold::ParseSizes(argv[i + 1]);
    else if (option == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--steps") steps = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--camera") hammerhold::heroCamera = std::string(argv[i + 1]) != "none";
  }
  std::map<int, std::vector<double>> measured;
  for (int r = 0; r < rounds; ++r)
    for (int n : sizes) measured[n].push_back(hammerhold::SecondsPerStep(n, steps));
  std::map<int, double> median;
  for (auto& [n, times] : measured) {
    std::sort(times.begin(), times.end());
    median[n] = times[times.size() / 2];
    std::printf("ms_per_step: battle_%d %.3f\n", n, median[n] * 1e3);
    std::printf("us_per_unit_step: battle_%d %.3f\n", n, median[n] * 1e6 / n);
  }
  if (median.count(1000) && median.count(4000))
    std::printf("ratio: battle_4000_vs_1000 %.2f\n", median[4000] / median[1000]);
}

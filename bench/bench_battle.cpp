// Cost of one physics step of a pitched battle: half soldiers, half orcs,
// two lines facing each other on a plain, measured once they are engaged.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "game/GameTypes.h"
#include "../tests/game/units/Battlefield.h"

namespace hammerhold {
namespace {

std::map<int, double> secondsPerStep;

void BM_Battle(benchmark::State& state) {
  const int combatants = static_cast<int>(state.range(0));
  Battlefield field;
  const int perSide = combatants / 2;
  const int perRow = static_cast<int>(std::ceil(std::sqrt(perSide)));
  for (int i = 0; i < perSide; ++i) {
    const float x = (i % perRow) * 2.2f - perRow * 1.1f, row = (i / perRow) * 2.2f;
    field.Spawn("orcInfantry", x, 6 + row, 180);
    field.Spawn("elfLightInfantry", x, -6 - row);
  }
  field.Step(100);  // start, close in and engage
  double total = 0;
  int steps = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    field.Step();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++steps;
  }
  secondsPerStep[combatants] = total / steps;
  state.counters["ms_per_step"] = total / steps * 1e3;
}
BENCHMARK(BM_Battle)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace hammerhold

int main(int argc, char** argv) {
  hammerhold::RegisterTypes();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using hammerhold::secondsPerStep;
  if (secondsPerStep.count(1000) && secondsPerStep.count(4000))
    std::printf("ratio: battle_4000_vs_1000 %.2f\n", secondsPerStep[4000] / secondsPerStep[1000]);
}

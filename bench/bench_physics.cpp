// Cost of one physics step with a crowd of character controllers, each
// moving every step on a ground plane among a few walls. The crowd keeps its
// density as it grows, so a close-to-linear world costs about 4 times as
// much at 4000 as at 1000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "game/GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;

// Walks straight on, falls when not grounded, and turns a quarter when it
// strikes something, as a unit's step would.
struct Walker final : Component {
  CharacterController* controller = nullptr;
  Vec3 direction{1, 0, 0};
  void FixedUpdate() override {
    Vec3 motion = direction * 3.0f * kStep;
    if (!controller->isGrounded) motion += GetEngine().System<PhysicsWorld>().Gravity() * 3.0f * kStep;
    if (HasFlag(controller->Move(motion), ECollisionFlags::Sides)) direction = Vec3(-direction.z, 0, direction.x);
  }
};

struct Crowd {
  Engine engine;

  explicit Crowd(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float extent = side * kSpacing;
    SceneObject& ground = engine.CreateObject("Ground");
    ground.AddComponent<MeshCollider>().SetPlane({extent + 20, extent + 20});
    // Walls round the crowd and two across it.
    auto wall = [&](Vec3 position, Vec3 size) {
      SceneObject& o = engine.CreateObject("Wall");
      o.GetTransform().SetPosition(position);
      o.AddComponent<BoxCollider>().size = size;
    };
    const float h = extent / 2 + 1;
    wall({-h, 1, 0}, {1, 2, 2 * h});
    wall({h, 1, 0}, {1, 2, 2 * h});
    wall({0, 1, -h}, {2 * h, 2, 1});
    wall({0, 1, h}, {2 * h, 2, 1});
    wall({0.5f, 1, 0}, {0.5f, 2, h});
    wall({0, 1, 0.5f}, {h, 2, 0.5f});
    for (int i = 0; i < count; ++i) {
      SceneObject& o = engine.CreateObject("Unit");
      o.GetTransform().SetPosition({(i % side - side / 2.0f + 0.25f) * kSpacing, 1.1f, (i / side - side / 2.0f + 0.25f) * kSpacing});
      auto& walker = o.AddComponent<Walker>();
      walker.controller = &o.AddComponent<CharacterController>();
      const int heading = i % 4;
      walker.direction = heading == 0 ? Vec3(1, 0, 0) : heading == 1 ? Vec3(0, 0, 1) : heading == 2 ? Vec3(-1, 0, 0) : Vec3(0, 0, -1);
    }
    for (int i = 0; i < 10; ++i) engine.Frame(kStep);  // start and settle on the ground
  }
};

void BM_Controllers(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  for (auto _ : state) crowd.engine.Frame(kStep);  // one frame of one physics step
  state.counters["per_controller_us"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
// The same 50 steps for every size, so each crowd is measured over the same
// stretch of its walk; repeated, and the fastest repetition counts, so that a
// busy machine disturbs the ratio less.
BENCHMARK(BM_Controllers)
    ->Name("controllers")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(50)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each size's fastest repetition, for the ratio.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      auto [it, added] = times.emplace(r.run_name.function_name + "/" + r.run_name.args, r.GetAdjustedRealTime());
      if (!added) it->second = std::min(it->second, r.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  hammerhold::RegisterTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto small = reporter.times.find("controllers/1000");
  const auto large = reporter.times.find("controllers/4000");
  if (small != reporter.times.end() && large != reporter.times.end())
    std::printf("ratio: controllers_4000_vs_1000 %.2f\n", large->second / small->second);
  return 0;
}

// CPU cost of a frame of the battlefield: every unit kind from its real
// prefab, spread at one density over a plain that grows with the count, seen
// from the hero's camera, so that some units are out of view and culled;
// plus the in-game HUD buttons. Gathering, culling, batching and submitting
// to the null renderer's command stream (no GPU) is what is timed. The
// draw-call ratio shows batching at work; the shadow ratio what the sun's
// shadow pass adds, timed frame by frame interleaved with plain frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "game/GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

constexpr const char* kKinds[] = {"elfLightInfantry", "elfHeavyInfantry", "humanHeavyCavalry", "dwarf",
                                  "orcInfantry",      "orcWolf",          "orcArcher",         "cockroach",
                                  "arachnid"};
constexpr float kSpacing = 2.5f;  // metres between neighbours, at every size

void AddHud(Engine& engine) {
  auto& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (int b = 0; b < 4; ++b) {
    auto& button = engine.CreateObject("Button", &canvas);
    auto& rt = button.AddComponent<RectTransform>();
    rt.anchoredPosition = {500.0f - b * 60, -250};
    rt.sizeDelta = {120, 120};
    button.AddComponent<engine::Image>().color = {0.6f, 0.2f, 0.1f, 1};
    button.AddComponent<Button>();
  }
}

struct Battlefield {
  explicit Battlefield(int units) {
    auto& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({48, -35, 0});
    sun.AddComponent<Light>();
    settings = &sun.AddComponent<RenderSettings>();
    auto& ground = engine.CreateObject("Ground");
    ground.GetTransform().SetLocalScale({40, 1, 40});
    ground.AddComponent<MeshRenderer>().mesh = EMesh::Plane;
    // The hero stands at the middle of the front row, looking into the field.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(float(units))));
    SceneObject& hero = SpawnPrefab(engine, "hero");
    hero.GetTransform().SetPosition({0, 0, -kSpacing});
    hero.FindChild("CameraMain")->SetActive(true);
    for (int i = 0; i < units; ++i) {
      SceneObject& unit = SpawnPrefab(engine, kKinds[i % std::size(kKinds)]);
      unit.GetTransform().SetPosition({(i % perRow - perRow / 2) * kSpacing, 0, (i / perRow) * kSpacing});
      unit.GetTransform().SetEulerAngles({0, float(i * 37 % 360), 0});
    }
    AddHud(engine);
    auto renderer = std::make_unique<NullRenderer>();
    null = renderer.get();
    engine.System<RenderSystem>().SetRenderer(std::move(renderer));
  }

  double TimedFrame() {
    const auto t0 = std::chrono::steady_clock::now();
    engine.System<RenderSystem>().Render(engine);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  Engine engine;
  RenderSettings* settings = nullptr;
  NullRenderer* null = nullptr;
};

std::map<int, int> drawCalls;

void BM_Frame(benchmark::State& state) {
  Battlefield field(static_cast<int>(state.range(0)));
  field.settings->shadows = state.range(1) != 0;
  for (auto _ : state) field.engine.System<RenderSystem>().Render(field.engine);
  if (!field.settings->shadows) drawCalls[static_cast<int>(state.range(0))] = field.null->LastStats().drawCalls;
  state.counters["drawcalls"] = field.null->LastStats().drawCalls;
  state.counters["instances"] = field.null->LastStats().instances;
}
BENCHMARK(BM_Frame)->ArgNames({"units", "shadows"})->ArgsProduct({{200, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Shadows on against off on one battlefield of 2000, alternating frames.
double ShadowRatio() {
  Battlefield field(2000);
  std::vector<double> plain, shadows;
  for (int rep = 0; rep < 41; ++rep) {
    field.settings->shadows = false;
    plain.push_back(field.TimedFrame());
    field.settings->shadows = true;
    shadows.push_back(field.TimedFrame());
  }
  std::printf("frame_2000 plain %.3f ms, shadows %.3f ms\n", Median(plain) * 1e3, Median(shadows) * 1e3);
  return Median(shadows) / Median(plain);
}

}  // namespace

int main(int argc, char** argv) {
  hammerhold::RegisterTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (drawCalls.count(200) && drawCalls.count(2000) && drawCalls[200] > 0)
    std::printf("ratio: drawcalls_2000_vs_200 %.3f\n", double(drawCalls[2000]) / drawCalls[200]);
  std::printf("ratio: frame_shadows_vs_plain %.3f\n", ShadowRatio());
  return 0;
}

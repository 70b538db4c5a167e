// CPU cost of a frame of 2000 unit models plus the menu UI: gathering the
// scene into instanced batches and submitting them to the null renderer's
// command stream (no GPU). The draw-call ratio shows batching at work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "game/GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// A unit model as the prefabs build them: body, head, two arms, a weapon.
void AddUnit(Engine& engine, int i) {
  auto& root = engine.CreateObject("Unit");
  root.GetTransform().SetLocalPosition({float(i % 50) * 2, 0, float(i / 50) * 2});
  auto part = [&](EMesh mesh, Vec3 at, Vec3 scale, Color color) {
    auto& o = engine.CreateObject("Part", &root);
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
  };
  const Color skin = i % 2 ? Color(0.3f, 0.5f, 0.2f, 1) : Color(0.8f, 0.6f, 0.5f, 1);
  part(EMesh::Capsule, {0, 1, 0}, {1, 1, 1}, Color(0.4f, 0.3f, 0.2f, 1));
  part(EMesh::Sphere, {0, 2.3f, 0}, {0.6f, 0.6f, 0.6f}, skin);
  part(EMesh::Cylinder, {-0.6f, 1.2f, 0}, {0.2f, 0.5f, 0.2f}, skin);
  part(EMesh::Cylinder, {0.6f, 1.2f, 0}, {0.2f, 0.5f, 0.2f}, skin);
  part(EMesh::Box, {0.8f, 1.2f, 0.4f}, {0.1f, 0.1f, 1.2f}, Color(0.6f, 0.6f, 0.65f, 1));
}

void AddMenu(Engine& engine) {
  auto& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (int b = 0; b < 6; ++b) {
    auto& button = engine.CreateObject("Button", &canvas);
    auto& rt = button.AddComponent<RectTransform>();
    rt.anchoredPosition = {0, 150.0f - b * 60};
    rt.sizeDelta = {260, 50};
    button.AddComponent<engine::Image>().color = {0.6f, 0.2f, 0.1f, 1};
    button.AddComponent<Button>();
    auto& label = engine.CreateObject("Text", &button);
    auto& lrt = label.AddComponent<RectTransform>();
    lrt.anchorMin = {0, 0};
    lrt.anchorMax = {1, 1};
    lrt.sizeDelta = {0, 0};
    auto& text = label.AddComponent<Text>();
    text.text = "Yeni Oyun " + std::to_string(b);
    text.fontSize = 24;
  }
}

struct Scene {
  explicit Scene(int units) {
    engine.CreateObject("Camera").AddComponent<Camera>();
    engine.CreateObject("Sun").AddComponent<Light>();
    for (int i = 0; i < units; ++i) AddUnit(engine, i);
    AddMenu(engine);
    auto renderer = std::make_unique<NullRenderer>();
    null = renderer.get();
    engine.System<RenderSystem>().SetRenderer(std::move(renderer));
  }
  Engine engine;
  NullRenderer* null = nullptr;
};

std::map<int, int> drawCalls;

void BM_PrepareAndSubmit(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  auto& render = scene.engine.System<RenderSystem>();
  for (auto _ : state) render.Render(scene.engine);
  drawCalls[static_cast<int>(state.range(0))] = scene.null->LastStats().drawCalls;
  state.counters["drawcalls"] = scene.null->LastStats().drawCalls;
  state.counters["instances"] = scene.null->LastStats().instances;
}
BENCHMARK(BM_PrepareAndSubmit)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  hammerhold::RegisterTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (drawCalls.count(200) && drawCalls.count(2000) && drawCalls[200] > 0)
    std::printf("ratio: drawcalls_2000_vs_200 %.3f\n", double(drawCalls[2000]) / drawCalls[200]);
  return 0;
}

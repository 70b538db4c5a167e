#include "app/Demo.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "app/Screenshot.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/Desktop.h"
#include "engine/render/RenderSystem.h"
#include "game/world/DemoPilot.h"

namespace {

// Seconds after a step begins at which its picture is taken: enough for the
// camera to settle behind the hero after a door, or for the war to be joined.
double ShotDelay(const std::string& step) {
  if (step == "war") return 20;
  if (step == "battlefield") return 1;
  return 1.5;
}

bool Pictured(const std::string& step) {
  for (const char* s : {"menu", "intro", "tunnel-hammer", "tunnel-give", "forest-hammer", "hall-hammer", "gate",
                        "battlefield", "war"})
    if (step == s) return true;
  return false;
}

}  // namespace

int RunDemo(engine::Engine& game, bool headless, const DemoOptions& options) {
  hammerhold::DemoPilot pilot(game, std::cout);
  const bool shooting = !options.shots.empty();
  std::optional<std::pair<std::string, double>> pendingShot;  // step, when
  if (shooting) {
    std::filesystem::create_directories(options.shots);
    AttachOffscreen(game, 1280, 720);
    game.System<engine::RenderSystem>().SetDrawing(false);
    pilot.onStep = [&](const std::string& step) {
      if (Pictured(step)) pendingShot = {{step, game.time.Elapsed() + ShotDelay(step)}};
    };
  } else if (!headless) {
    engine::AttachDesktop(game, {});
  }
  auto shoot = [&](const std::string& name) {
    auto& render = game.System<engine::RenderSystem>();
    render.SetDrawing(true);
    const std::string file = (std::filesystem::path(options.shots) / (name + ".png")).string();
    ShootNextFrame(game, file);
    render.SetDrawing(false);
    std::cout << "picture " << file << std::endl;
  };
  const bool realPace = !headless && !shooting;
  engine::RealClock clock;
  const auto frame = std::chrono::duration<double>(engine::SimulatedClock::kFrameTime);
  while (!game.QuitRequested()) {
    const auto begin = std::chrono::steady_clock::now();
    if (std::optional<int> code = pilot.Tick()) {
      if (shooting) shoot(*code == 0 ? "victory" : "defeat");
      return *code;
    }
    if (pendingShot && game.time.Elapsed() >= pendingShot->second) {
      shoot(pendingShot->first);
      pendingShot.reset();
      continue;  // the picture's frame was a frame of play
    }
    game.Frame(realPace ? clock.NextFrame() : engine::SimulatedClock::kFrameTime);
    if (realPace) std::this_thread::sleep_until(begin + frame);
  }
  return 1;
}

#include "app/Demo.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/Screenshot.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/Desktop.h"
#include "engine/render/RenderSystem.h"
#include "game/world/DemoPilot.h"

namespace {

// Seconds after a step begins at which its picture is taken: the camera
// settled behind the hero after a door, the hero on the way back to the
// dwarves or through the courtyard, the armies just placed and then joined.
double ShotDelay(const std::string& step) {
  if (step == "tunnel-give" || step == "gate") return 12;
  if (step == "war") return 6;
  if (step == "battlefield") return 0.5;
  return 1.5;
}

// The pictures' names by step: the loading screen, each room, the
// battlefield before and during the war.
const char* Picture(const std::string& step) {
  static const std::pair<const char*, const char*> pictures[] = {
      {"menu", "loading"},          {"intro", "intro"},
      {"tunnel-hammer", "tunnel"},  {"tunnel-give", "tunnel-back"},
      {"forest-hammer", "forest"},  {"hall-hammer", "hall"},
      {"gate", "courtyard"},        {"battlefield", "battlefield"},
      {"war", "war"}};
  for (const auto& [s, name] : pictures)
    if (step == s) return name;
  return nullptr;
}

}  // namespace

int RunDemo(engine::Engine& game, bool headless, const DemoOptions& options) {
  hammerhold::DemoPilot pilot(game, std::cout);
  const bool shooting = !options.shots.empty();
  std::vector<std::pair<std::string, double>> pendingShots;  // picture, when
  if (shooting) {
    std::filesystem::create_directories(options.shots);
    AttachOffscreen(game, 1280, 720);
    game.System<engine::RenderSystem>().SetDrawing(false);
    pilot.onStep = [&](const std::string& step) {
      if (const char* picture = Picture(step)) pendingShots.push_back({picture, game.time.Elapsed() + ShotDelay(step)});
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
    auto due = std::find_if(pendingShots.begin(), pendingShots.end(),
                            [&](const auto& shot) { return game.time.Elapsed() >= shot.second; });
    if (due != pendingShots.end()) {
      shoot(due->first);
      pendingShots.erase(due);
      continue;  // the picture's frame was a frame of play
    }
    game.Frame(realPace ? clock.NextFrame() : engine::SimulatedClock::kFrameTime);
    if (realPace) std::this_thread::sleep_until(begin + frame);
  }
  return 1;
}

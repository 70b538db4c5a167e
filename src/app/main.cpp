// The game executable: plays in a window, or headless.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/SaveTool.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "game/controller/BuildScenes.h"

namespace {

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0  the game ended normally\n"
    "  1  the game failed while running (the log says why)\n"
    "  2  bad command line or unreadable input";

int Play(const engine::EngineSettings& settings, std::optional<uint32_t> seed) {
  engine::Log::OpenFile(settings.dataFolder / "hammerhold.log");
  engine::Engine game(settings);
  if (seed) game.random.Seed(*seed);
  game.SetBuildScenes(hammerhold::BuildScenes());
  game.LoadScene(0);
  engine::RealClock clock;
  const auto frame = std::chrono::duration<double>(engine::SimulatedClock::kFrameTime);
  while (!game.QuitRequested()) {
    const auto begin = std::chrono::steady_clock::now();
    game.Frame(clock.NextFrame());
    std::this_thread::sleep_until(begin + frame);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Hammerhold: a 3D action and war game", "hammerhold"};
  app.set_version_flag("--version", std::string("hammerhold ") + HH_VERSION);
  app.footer(kExitCodes);

  bool headless = false;
  std::string dataDir;
  std::optional<std::string> lang;
  std::optional<uint32_t> seed;
  app.add_flag("--headless", headless, "Run without window, renderer or sound device");
  app.add_option("--data-dir", dataDir, "Folder for saves and the log (default $XDG_DATA_HOME/hammerhold)");
  app.add_option("--lang", lang, "Language of the game's texts, as a locale (tr... is Turkish, else English)");
  app.add_option("--seed", seed, "Seed of the engine's random generator");

  auto* save = app.add_subcommand("save", "Inspect or write a save or ad-counter file");
  save->require_subcommand(1);
  std::string dumpFile, buildJson, buildFile;
  auto* dump = save->add_subcommand("dump", "Print a save or ad-counter file as JSON");
  dump->add_option("FILE", dumpFile, "The file to print")->required();
  auto* build = save->add_subcommand("build", "Write a save or ad-counter file from JSON");
  build->add_option("JSON", buildJson, "The JSON to read")->required();
  build->add_option("FILE", buildFile, "The file to write")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  if (*dump) return hammerhold::SaveDump(dumpFile, std::cout, std::cerr);
  if (*build) return hammerhold::SaveBuild(buildJson, buildFile, std::cerr);

  engine::EngineSettings settings;
  if (!dataDir.empty()) settings.dataFolder = dataDir;
  settings.language = engine::DetectSystemLanguage(lang);
  settings.headless = headless;
  try {
    return Play(settings, seed);
  } catch (const engine::SceneError& e) {
    std::cerr << "hammerhold: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "hammerhold: " << e.what() << "\n";
    return 1;
  }
}

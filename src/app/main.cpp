// The game executable: plays in a window, or headless.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "app/Demo.h"
#include "app/AdOptions.h"
#include "app/OptionChecks.h"
#include "app/SaveTool.h"
#include "app/Words.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Desktop.h"
#include "game/GameTypes.h"
#include "engine/platform/MainLoop.h"
#include "game/controller/BuildScenes.h"
#include "app/ScenarioRunner.h"
#include "app/Screenshot.h"

namespace {

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0  the game ended normally\n"
    "  1  the game failed while running (the log says why)\n"
    "  2  bad command line or unreadable input";

// CLI11 keeps references to these fields and fills them during parsing, so the object must outlive
// the parse.
struct RunOptions {
  std::optional<uint32_t> seed;
  ScreenshotOptions shot;
  std::string scenario;
  DemoOptions demo;
  AdOptions ads;
};

// Sets up the engine and the first scene, then runs the first mode requested, in the order
// screenshot, demo, scenario, ordinary play. The result is the exit code of the process.
int Play(const engine::EngineSettings& settings, const RunOptions& run) {
  // Opened before the engine is built, so that messages from its start reach the file.
  engine::Log::OpenFile(settings.dataFolder / "hammerhold.log");
  auto game = std::make_unique<engine::Engine>(settings);
  // Seeding comes before LoadScene, so random choices made while the scene loads follow the seed
  // too.
  if (run.seed) game->random.Seed(*run.seed);
  // Ads over screenshots and scenarios only when asked for: they would cover what is checked.
  AttachAds(*game, run.ads, !settings.headless && !run.shot.Requested() && run.scenario.empty());
  // LoadScene takes an index into this list, so the list has to be set first.
  game->SetBuildScenes(hammerhold::BuildScenes());
  game->LoadScene(0);
  if (run.shot.Requested()) return TakeScreenshot(*game, run.shot);
  if (run.demo.requested) return RunDemo(*game, settings.headless, run.demo);
  if (!run.scenario.empty()) {
    // Stays empty when headless, which makes the scenario report its shots as skipped.
    hammerhold::ScenarioRunner::ShotTaker shoot;
    if (!settings.headless) {
      AttachOffscreen(*game, 1280, 720);
      // Holding game by reference works because the scenario ends before Play returns and game is
      // not moved on this path.
      shoot = [&game](const std::string& file) { ShootNextFrame(*game, file); };
    }
    return hammerhold::RunScenarioFile(*game, run.scenario, std::cout, shoot);
  }
  if (!settings.headless) engine::AttachDesktop(*game, {});
  // Ownership passes to the main loop, so game is null afterwards and must not be used.
  engine::RunMainLoop(std::move(game));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  hammerhold::RegisterTypes();
  CLI::App app{"Hammerhold: a 3D action and war game", "hammerhold"};
  app.set_version_flag("--version", std::string("hammerhold ") + HH_VERSION);
  app.footer(kExitCodes);
  // CLI11 repeats the offending value, which may be of any length.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    // Cuts the message to 300 bytes and gives its full length.
    return "hammerhold: " + Shortened(e.what(), 300) + "\nRun with --help for more information.\n";
  });

  bool headless = false;
  std::string dataDir;
  // Optional, so that a missing --lang can be told from a given one.
  std::optional<std::string> lang;
  RunOptions run;
  app.add_flag("--headless", headless, "Run without window, renderer or sound device");
  app.add_option("--data-dir", dataDir, "Folder for saves and the log (default $XDG_DATA_HOME/hammerhold)")
      ->check(NonEmpty());
  app.add_option("--lang", lang, "Language of the game's texts, as a locale (tr... is Turkish, else English)")
      ->check(NonEmpty());
  app.add_option("--seed", run.seed, "Seed of the engine's random generator");
  // Comes after --headless, which this call looks up by name.
  AddScreenshotOptions(app, run.shot);
  AddAdOptions(app, run.ads);
  app.add_option("--scenario", run.scenario,
                 "Play a scenario file on the simulated clock, print each expectation, exit 1 if one failed")
      ->check(CLI::ExistingFile);
  auto* demo = app.add_flag("--demo", run.demo.requested,
                            "The autopilot plays the whole story; exit 0 on victory, 1 otherwise");
  app.add_option("--demo-shots", run.demo.shots, "With --demo: a folder for a picture at each step of the story")
      ->needs(demo);

  auto* save = app.add_subcommand("save", "Inspect or write a save or ad-counter file");
  // Exactly one of dump and build must follow, so "save" alone is an error.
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
    // exit prints the help, the version or the error. It returns 0 for the first two, and CLI11's
    // various error codes all become 2, as kExitCodes promises.
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  // A subcommand converts to true when it was given. Both save tools return before an engine
  // exists, so they open neither log nor window.
  if (*dump) return hammerhold::SaveDump(dumpFile, std::cout, std::cerr);
  if (*build) return hammerhold::SaveBuild(buildJson, buildFile, std::cerr);

  engine::EngineSettings settings;
  // Without --data-dir the default folder from EngineSettings stays.
  if (!dataDir.empty()) settings.dataFolder = dataDir;
  // Set before Play, so the language is known when the first scene loads.
  engine::SetSystemLanguage(engine::DetectSystemLanguage(lang));
  settings.headless = headless;
  // Handlers are tried in order, so SceneError must precede std::exception to end with 2, for
  // unreadable input, instead of 1, for a failure while running.
  try {
    return Play(settings, run);
  } catch (const engine::SceneError& e) {
    std::cerr << "hammerhold: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "hammerhold: " << e.what() << "\n";
    return 1;
  }
}

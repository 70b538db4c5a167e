#pragma once
#include <CLI/CLI.hpp>

#include <string>

namespace engine {
class Engine;
}

// --screenshot FILE.png --after SECONDS [--size WxH]: plays that long without a
// visible window, writes the last frame as a PNG and exits.
struct ScreenshotOptions {
  // An hour of play; the frame count stays far inside its type.
  static constexpr double kMaxAfter = 3600;
  std::string file;
  double after = 0;
  int width = 1280;
  int height = 720;

  bool Requested() const { return !file.empty(); }
};

void AddScreenshotOptions(CLI::App& app, ScreenshotOptions& options);
// Renders the game into a window nobody sees (SDL's offscreen driver).
void AttachOffscreen(engine::Engine& game, int width, int height);
// Plays one more frame and writes what it drew; throws std::runtime_error.
void ShootNextFrame(engine::Engine& game, const std::string& file);
// Runs the engine on the simulated clock (the picture does not depend on the
// machine's speed) and returns the exit code.
int TakeScreenshot(engine::Engine& game, const ScreenshotOptions& options);

/*
 * Defines the screenshot options, plays the game unseen for the requested time and writes one
 * frame as a PNG. TakeScreenshot attaches the offscreen window, steps the engine, and leaves the
 * last frame to ShootNextFrame. That function can also be called alone once a window is attached.
 */
#include "Screenshot.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/OptionChecks.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/Desktop.h"

namespace {

constexpr int kMaxSide = 16384;

// A side of --size, 1 to kMaxSide pixels; the whole text must be the number.
bool ReadSide(std::string_view text, int& side) {
  // from_chars stops at the first character it cannot use: "12a" gives 12 with end at the a, so
  // end must reach the end of the text. Empty text is an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  return error == std::errc() && end == text.data() + text.size() && side >= 1 && side <= kMaxSide;
}

}  // namespace

void AddScreenshotOptions(CLI::App& app, ScreenshotOptions& options) {
  auto* shot = app.add_option("--screenshot", options.file, "Write a PNG of the game after --after seconds and exit")
                   ->check(NonEmpty());
  app.add_option("--after", options.after, "Seconds of play before the screenshot")
      ->needs(shot)
      ->check(NumberFromTo(0, ScreenshotOptions::kMaxAfter));
  app.add_option_function<std::string>(
         "--size",
         [&options](const std::string& text) {
           const size_t x = text.find('x');
           // Both sides are read into locals first, so a bad height does not leave a new width in
           // options.
           int w = 0, h = 0;
           if (x == std::string::npos || !ReadSide(std::string_view(text).substr(0, x), w) ||
               !ReadSide(std::string_view(text).substr(x + 1), h))
             throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, each 1 to 16384, e.g. 1280x720");
           options.width = w;
           options.height = h;
         },
         "Size of the screenshot (default 1280x720)")
      ->needs(shot);
  // The lookup gives null for an option not yet added, so --headless must be defined before this
  // call for the two to exclude each other.
  if (auto* headless = app.get_option_no_throw("--headless")) shot->excludes(headless);
}

void AttachOffscreen(engine::Engine& game, int width, int height) {
  // No window on screen: SDL's offscreen driver renders through EGL.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowOptions window;
  window.width = width;
  window.height = height;
  window.hidden = true;
  window.vsync = false;
  window.sound = false;  // played faster than real time, nobody listening
  engine::AttachDesktop(game, window);
}

void ShootNextFrame(engine::Engine& game, const std::string& file) {
  const engine::Bitmap image = engine::CaptureFrame(game, engine::SimulatedClock::kFrameTime);
  engine::WritePng(file, image);
}

int TakeScreenshot(engine::Engine& game, const ScreenshotOptions& options) {
  AttachOffscreen(game, options.width, options.height);
  engine::SimulatedClock clock;
  // Adding 0.5 rounds to the nearest frame.
  const auto frames = static_cast<long>(options.after / engine::SimulatedClock::kFrameTime + 0.5);
  // Starts at 1 because ShootNextFrame plays the last frame: 60 frames are 59 here and one there,
  // and --after 0 still plays one. A quit request ends the play early, but the picture is still
  // taken.
  for (long i = 1; i < frames && !game.QuitRequested(); ++i) game.Frame(clock.NextFrame());
  try {
    ShootNextFrame(game, options.file);
  } catch (const std::runtime_error& e) {
    std::cerr << "hammerhold: " << e.what() << "\n";
    return 1;
  }
  std::cout << "screenshot " << options.file << " " << options.width << "x" << options.height << "\n";
  return 0;
}

#pragma once
#include <string>

namespace engine {
class Engine;
}

struct DemoOptions {
  bool requested = false;
  std::string shots;  // a folder for a picture at each step of the story, or none
};

// hammerhold --demo: the autopilot plays the whole story. Headless it runs
// on the simulated clock as fast as the machine allows; in a window at the
// real pace. Prints each step; 0 on victory, 1 otherwise.
int RunDemo(engine::Engine& game, bool headless, const DemoOptions& options);

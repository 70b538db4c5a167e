#pragma once
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "engine/ads/StandInAds.h"

namespace engine {
class Engine;
}

// --ads standin|none and the stand-in network's behaviour: --ads-fill,
// --ads-load, --ads-video, --ads-fail.
struct AdOptions {
  std::string network;  // empty: the stand-in in a window, none otherwise
  engine::StandInAdSettings standIn;
  std::vector<std::string> failing;
};

void AddAdOptions(CLI::App& app, AdOptions& options);
// Plugs the chosen networks into the engine before the first scene.
void AttachAds(engine::Engine& game, const AdOptions& options, bool window);

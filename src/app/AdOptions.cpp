/*
 * Turns the ad flags into an ad backend in two stages. AddAdOptions binds the flags to an
 * AdOptions, which parsing fills in, and AttachAds then reads it, so parsing must come between the
 * two calls.
 */
#include "app/AdOptions.h"

#include <memory>

#include "app/OptionChecks.h"
#include "engine/ads/AdServices.h"
#include "engine/core/Engine.h"

void AddAdOptions(CLI::App& app, AdOptions& options) {
  app.add_option("--ads", options.network,
                 "Ad networks: standin (ads drawn on screen, the default in a window) or none")
      ->check(CLI::IsMember({"standin", "none"}));
  app.add_option("--ads-fill", options.standIn.fillRate, "Stand-in: the chance that an ad load fills (default 1)")
      ->check(NumberFromTo(0, 1));
  app.add_option("--ads-load", options.standIn.loadSeconds, "Stand-in: seconds an ad load takes (default 1)")
      ->check(NumberFromTo(0, 3600));
  app.add_option("--ads-video", options.standIn.videoSeconds, "Stand-in: seconds a video plays (default 5)")
      ->check(NumberFromTo(0, 3600));
  // The delimiter splits the value first, so each name is checked by itself.
  app.add_option("--ads-fail", options.failing,
                 "Stand-in: what always fails, comma-separated: banner, interstitial, rewarded, second-banner, "
                 "second-video, second-rewarded")
      ->delimiter(',')
      ->check(CLI::IsMember(engine::StandInAdSettings::FailureNames()));
}

void AttachAds(engine::Engine& game, const AdOptions& options, bool window) {
  // An empty network means the flag was not given, and the window decides; an explicit choice
  // wins, so standin also works without a window.
  const bool standIn = options.network.empty() ? window : options.network == "standin";
  if (!standIn) return;
  engine::StandInAdSettings settings = options.standIn;
  // Added to a copy, which leaves the parsed options unchanged.
  settings.failing.insert(options.failing.begin(), options.failing.end());
  game.System<engine::AdServices>().SetBackend(engine::MakeStandInAds(settings));
}

#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace engine {

// How the stand-in networks behave, so that every path of the game's ad
// code can be seen by hand.
struct StandInAdSettings {
  double fillRate = 1;     // the chance that a load brings an ad, 0 to 1
  double loadSeconds = 1;  // how long a load takes, real seconds
  double videoSeconds = 5; // how long a video plays before it can be closed
  // Loads or plays that always fail, by the names of FailureNames().
  std::set<std::string> failing;
  uint32_t seed = 1;  // of the fill draws, apart from the game's generator

  // banner, interstitial, rewarded: the first network's loads fail.
  // second-banner: the second network's banner never gets ready.
  // second-video, second-rewarded: its "video" / "rewardedVideo" stop with an error.
  static const std::vector<std::string>& FailureNames();
};

// Desktop stand-ins for both networks: ads that a person can see and press
// (see StandInOverlay), loaded after a simulated wait. Nothing leaves the
// machine; the identifiers are only shown on the ads.
std::unique_ptr<AdBackend> MakeStandInAds(const StandInAdSettings& settings);

}  // namespace engine

#pragma once

namespace hammerhold {

// The identifiers of this build's ad networks (settings of the build, see
// the README); the defaults are test identifiers no real network serves.
struct AdsSettings {
  static const char* const applicationId;   // the first network's application
  static const char* const bannerId;        // its ad units
  static const char* const interstitialId;
  static const char* const rewardedVideoId;
  static const char* const gameId;          // the second network's game
};

}  // namespace hammerhold

/*
 * Fills in the ad identifiers from macros, all of which must be defined when this is compiled.
 */
#include "game/ads/AdsSettings.h"

namespace hammerhold {

const char* const AdsSettings::applicationId = HH_ADS_APPLICATION_ID;
const char* const AdsSettings::bannerId = HH_ADS_BANNER_ID;
const char* const AdsSettings::interstitialId = HH_ADS_INTERSTITIAL_ID;
const char* const AdsSettings::rewardedVideoId = HH_ADS_REWARDED_VIDEO_ID;
const char* const AdsSettings::gameId = HH_ADS_GAME_ID;

}  // namespace hammerhold

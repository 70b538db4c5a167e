#pragma once
#include <cstdint>
#include <string>

namespace hammerhold {

struct AdsData;

// Counts one occasion for an interstitial under its key. True when the count
// reached maxCount, which starts the count again; a maxCount of 0 or less
// asks every time, like 1.
bool CountOccasion(AdsData& adsData, const std::string& key, int32_t maxCount);

}  // namespace hammerhold

#include "game/ads/InterstitialCap.h"

#include "game/data/AdsData.h"

namespace hammerhold {

bool CountOccasion(AdsData& adsData, const std::string& key, int32_t maxCount) {
  if (!adsData.dicAds) adsData.dicAds.emplace();
  auto& counts = *adsData.dicAds;
  if (!counts.Find(key)) counts.Add(key, 0);
  // Wide enough for a count read back from a file at its largest.
  const int64_t count = int64_t{*counts.Find(key)} + 1;
  const bool reached = count >= maxCount;
  counts.Set(key, reached ? 0 : static_cast<int32_t>(count));
  return reached;
}

}  // namespace hammerhold

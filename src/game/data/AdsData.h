#pragma once
#include <cstdint>
#include <optional>

#include "game/data/NetDictionary.h"

namespace hammerhold {

// The interstitial counters: count per occasion key.
struct AdsData {
  std::optional<NetDictionary<int32_t>> dicAds{std::in_place};
};

}  // namespace hammerhold

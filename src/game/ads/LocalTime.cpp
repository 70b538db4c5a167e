/*
 * Shifts the system clock's reading by the zone's current offset: at tm_gmtoff 7200, 12:00 UTC
 * reads 14:00.
 */
#include "game/ads/LocalTime.h"

#include <ctime>

namespace hammerhold {

LocalTime LocalNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  return now + std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace hammerhold

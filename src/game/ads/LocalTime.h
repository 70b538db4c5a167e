#pragma once
#include <chrono>
#include <functional>

namespace hammerhold {

// A reading of the device's local wall clock (the time zone's offset added),
// which the player may set back or forward at will.
using LocalTime = std::chrono::system_clock::time_point;
using LocalClock = std::function<LocalTime()>;

LocalTime LocalNow();

}  // namespace hammerhold

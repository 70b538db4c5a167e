#pragma once
#include <cstdint>

namespace hammerhold {

// The bucket-table sizes of .NET's hashed collections (HashHelpers).
int32_t GetPrime(int32_t min);
// The size a full table grows to: the smallest such prime >= 2 * oldSize.
int32_t ExpandPrime(int32_t oldSize);

}  // namespace hammerhold

#include "game/data/HashPrimes.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace hammerhold {
namespace {

constexpr std::array<int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

constexpr int32_t kHashPrime = 101;
constexpr int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(int64_t candidate) {
  if ((candidate & 1) == 0) return candidate == 2;
  for (int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
    if (candidate % divisor == 0) return false;
  }
  return true;
}

}  // namespace

int32_t GetPrime(int32_t min) {
  if (min < 0) throw std::invalid_argument("hash table size must not be negative");
  for (const int32_t prime : kPrimes) {
    if (prime >= min) return prime;
  }
  for (int64_t i = min | 1; i < std::numeric_limits<int32_t>::max(); i += 2) {
    if (IsPrime(i) && (i - 1) % kHashPrime != 0) return static_cast<int32_t>(i);
  }
  return min;
}

int32_t ExpandPrime(int32_t oldSize) {
  const int64_t newSize = 2 * static_cast<int64_t>(oldSize);
  if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
  if (newSize > std::numeric_limits<int32_t>::max()) throw std::length_error("map is too large");
  return GetPrime(static_cast<int32_t>(newSize));
}

}  // namespace hammerhold

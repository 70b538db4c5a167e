// The map and list behaviour the save file shows, as observed on Mono's
// Dictionary<string, T> and List<T>.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/HashPrimes.h"
#include "game/data/NetDictionary.h"
#include "game/data/NetList.h"

namespace hammerhold {
namespace {

// Iteration goes by place in the table, so the order of the returned keys shows which place each
// entry took.
std::vector<std::string> Keys(const NetDictionary<int>& d) {
  std::vector<std::string> keys;
  for (const auto& e : d) keys.push_back(e.key);
  return keys;
}

TEST(NetDictionaryTest, RemovedPlacesAreReusedLastFreedFirst) {
  NetDictionary<int> d;
  for (const char* k : {"a", "b", "c"}) d.Add(k, 1);
  d.Remove("a");
  d.Remove("b");
  for (const char* k : {"x", "y", "z"}) d.Add(k, 1);
  // Places 0, 1 and 2 hold a, b and c. Removing a and then b frees 0 and then 1, so x takes 1, y
  // takes 0, and z finds no free place and goes to 3, which grows the table from 3 to 7. The
  // counter is 3 adds, 2 removes and 3 adds; growing adds nothing.
  EXPECT_EQ(Keys(d), (std::vector<std::string>{"y", "x", "c", "z"}));
  EXPECT_EQ(d.Version(), 8);
  EXPECT_EQ(d.HashSize(), 7);
  EXPECT_EQ(d.Count(), 4);
}

TEST(NetDictionaryTest, ChangeCounterCountsWhatDotNetCounts) {
  NetDictionary<int> d;
  struct Step {
    const char* what;
    std::function<void()> apply;
    int version;
    int hashSize;
  };
  // The steps share one map, so their order matters and the versions add up. Clear counts even
  // when there is nothing to clear, while a remove that finds no key does not.
  const std::vector<Step> steps = {
      {"clear a fresh map", [&] { d.Clear(); }, 1, 0},
      {"first entry makes the table", [&] { d.Add("a", 1); }, 2, 3},
      {"set of an existing key", [&] { d.Set("a", 2); }, 3, 3},
      {"remove", [&] { d.Remove("a"); }, 4, 3},
      {"remove of a missing key", [&] { d.Remove("zz"); }, 4, 3},
      {"clear keeps the table", [&] { d.Clear(); }, 5, 3},
      {"clear of an empty map", [&] { d.Clear(); }, 6, 3},
  };
  for (const auto& step : steps) {
    step.apply();
    EXPECT_EQ(d.Version(), step.version) << step.what;
    EXPECT_EQ(d.HashSize(), step.hashSize) << step.what;
  }
  EXPECT_EQ(d.Count(), 0);
}

TEST(NetDictionaryTest, TableGrowsToTheNextPrimeOfTwiceTheCount) {
  NetDictionary<int> d;
  std::vector<int> sizes;
  for (int i = 0; i < 40; ++i) {
    d.Add("k" + std::to_string(i), i);
    if (sizes.empty() || sizes.back() != d.HashSize()) sizes.push_back(d.HashSize());
  }
  // A full table of 3 asks for at least 6 and gets 7; then 14 gives 17, 34 gives 37 and 74 gives
  // 89.
  EXPECT_EQ(sizes, (std::vector<int>{3, 7, 17, 37, 89}));
  EXPECT_THROW(d.Add("k3", 0), std::invalid_argument);
}

TEST(NetDictionaryTest, DeserializedRoundsTheTableUpToAPrime) {
  auto d = NetDictionary<int>::Deserialized(4, 42, {{"a", 1}, {"b", 2}});
  EXPECT_EQ(d.HashSize(), 7);
  // The stored counter is taken as it is; putting the two pairs back does not raise it.
  EXPECT_EQ(d.Version(), 42);
  EXPECT_EQ(Keys(d), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(NetDictionary<int>::Deserialized(0, 3, {{"a", 1}}).Count(), 0) << ".NET ignores pairs without a table";
  EXPECT_THROW(NetDictionary<int>::Deserialized(3, 0, {{"a", 1}, {"a", 2}}), std::invalid_argument);
}

TEST(HashPrimesTest, MatchesDotNet) {
  EXPECT_EQ(GetPrime(0), 3);
  EXPECT_EQ(GetPrime(4), 7);
  // 1009 is prime too, but up to 7199369 the answer comes from a fixed table that skips many
  // primes.
  EXPECT_EQ(GetPrime(1000), 1103);
  EXPECT_EQ(GetPrime(7199369), 7199369);
  // Past the table: the next prime p with (p - 1) % 101 != 0 (values from Mono).
  EXPECT_EQ(GetPrime(7199370), 7199371);
  EXPECT_EQ(ExpandPrime(37), 89);
  EXPECT_THROW(GetPrime(-1), std::invalid_argument);
}

TEST(NetListTest, CapacityAndChangeCounter) {
  NetList<int> l;
  EXPECT_EQ(l.Capacity(), 0);
  std::vector<int> capacities;
  for (int i = 0; i < 9; ++i) {
    l.Add(i);
    capacities.push_back(l.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
  EXPECT_EQ(l.Version(), 9);
  l.RemoveAt(0);
  l.Set(0, 7);
  l[1] = 5;  // a change of the element itself, which .NET does not count
  EXPECT_EQ(l.Version(), 11);
  l.Clear();
  l.Clear();
  // Nine adds, RemoveAt and Set make 11, and both clears count, the second on an empty list.
  EXPECT_EQ(l.Version(), 13);
  EXPECT_EQ(l.Capacity(), 16);
  EXPECT_THROW(l.RemoveAt(0), std::out_of_range);
}

}  // namespace
}  // namespace hammerhold

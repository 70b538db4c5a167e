// The registry lists' lock: taken again by its holder, and exclusive across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "game/registry/ListLock.h"

namespace hammerhold {
namespace {

TEST(ListLock, TheHolderTakesItAgainAndOthersWaitUntilItsLastRelease) {
  ListLock lock;
  std::atomic<bool> tried{false}, taken{false};
  std::unique_lock<ListLock> outer(lock);
  std::unique_lock<ListLock> inner(lock);  // the room logic's nesting
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
  std::thread other([&] {
    EXPECT_FALSE(lock.try_lock());
    tried = true;
    std::lock_guard<ListLock> guard(lock);
    taken = true;
  });
  while (!tried) std::this_thread::yield();
  inner.unlock();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(taken);  // released once of twice: still held
  outer.unlock();
  other.join();
  EXPECT_TRUE(taken);
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
}

// Counts kept under the lock by several threads, each nesting it, come out whole.
TEST(ListLock, KeepsChangesOfSeveralThreadsApart) {
  ListLock lock;
  long count = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        std::lock_guard<ListLock> a(lock);
        std::lock_guard<ListLock> b(lock);
        const long seen = count;
        count = seen + 1;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(count, 80000);
}

}  // namespace
}  // namespace hammerhold

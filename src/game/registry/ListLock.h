#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace hammerhold {

// A re-entrant lock: the thread that holds it may take it again. Every unit
// takes a list's lock two or three times a physics step, on the main thread
// and so never waiting; taking it free is one atomic exchange here, where a
// pthread mutex, recursive or not, costs several times that. A thread that
// finds it held sleeps until it is let go.
class ListLock {
 public:
  void lock() {
    if (Reenter()) return;
    uint32_t free = kFree;
    if (!state_.compare_exchange_strong(free, kHeld, std::memory_order_acquire)) Wait();
    Own();
  }
  bool try_lock() {
    if (Reenter()) return true;
    uint32_t free = kFree;
    if (!state_.compare_exchange_strong(free, kHeld, std::memory_order_acquire)) return false;
    Own();
    return true;
  }
  void unlock() {
    if (--depth_ > 0) return;
    holder_.store(nullptr, std::memory_order_relaxed);
    if (state_.exchange(kFree, std::memory_order_release) == kContended) Wake();
  }

 private:
  static constexpr uint32_t kFree = 0, kHeld = 1, kContended = 2;

  static const void* Self() {
    static thread_local const char token = 0;
    return &token;
  }
  // Only this thread ever notes itself as the holder, and it clears that
  // before it lets go: finding itself there means it holds the lock.
  bool Reenter() {
    if (holder_.load(std::memory_order_relaxed) != Self()) return false;
    ++depth_;
    return true;
  }
  void Own() {
    holder_.store(Self(), std::memory_order_relaxed);
    depth_ = 1;
  }
  // Marked contended while the sleeper holds the mutex, so the holder's
  // wake-up, which needs that mutex, cannot come before the sleep.
  void Wait() {
    std::unique_lock<std::mutex> guard(sleep_);
    while (state_.exchange(kContended, std::memory_order_acquire) != kFree) woken_.wait(guard);
  }
  void Wake() {
    std::lock_guard<std::mutex> guard(sleep_);
    woken_.notify_all();
  }

  std::atomic<uint32_t> state_{kFree};
  std::atomic<const void*> holder_{nullptr};
  unsigned depth_ = 0;  // changed only by the holder
  std::mutex sleep_;
  std::condition_variable woken_;
};

}  // namespace hammerhold

#pragma once
#include "engine/core/Coroutine.h"
#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Engine;

// A timed routine: a coroutine started on a component with StartRoutine.
//   Routine Blink() { for (;;) { co_await WaitForSeconds(1); ... } }
class Routine {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    Ref<Component> owner;
    double wakeAt = 0;        // scaled time
    int64_t notBeforeFrame = 0;
    bool stopped = false;     // never resumed again; freed by the engine's next sweep

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_ = nullptr;
};

// Waits this many seconds of scaled time; at least until the next frame.
struct WaitForSeconds {
  // Spelled out: clang 14 (the fuzz build) lacks parenthesised aggregate initialisation.
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine

/*
 * Handles the ends and waits of timed routines. A wait does not block: it stores the earliest time
 * and frame for resuming in the promise, whose engine pointer must be set before the first wait.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on, as with any callback.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The old coroutine frame is owned here, so it is destroyed before its handle is overwritten.
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wakeAt = p.engine->time.Elapsed() + seconds;
  // Even a wait of 0 seconds begun in frame 100 is held until frame 101.
  p.notBeforeFrame = p.engine->time.FrameCount() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wakeAt = 0;
  p.notBeforeFrame = p.engine->time.FrameCount() + 1;
}

}  // namespace engine

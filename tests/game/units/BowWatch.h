#pragma once
// Watches a shooter's bow clip frame by frame. Clip times move once a frame,
// so the time read after a frame is the one its physics steps saw.
#include <gtest/gtest.h>

#include <string>

#include "UnitProbe.h"

namespace hammerhold {

class BowWatch {
 public:
  // The arrow must leave in the first frame of each play whose clip time
  // lies in [0.4, until), and in no other frame.
  BowWatch(const engine::SceneObject& shooter, std::string clip, double until)
      : shooter_(shooter), clip_(std::move(clip)), until_(until) {}

  void AfterFrame(size_t arrowsFlying) {
    const bool playing = ClipPlaying(shooter_, clip_);
    const double t = playing ? ClipTime(shooter_, clip_) : -1;
    if (playing && (last_ < 0 || t < last_)) {
      ++plays;
      due_ = true;
    }
    last_ = t;
    const bool inWindow = t >= 0.4 && t < until_;
    const bool released = arrowsFlying != arrows;
    EXPECT_LE(arrowsFlying, arrows + 1) << "several arrows in one frame";
    if (released) {
      EXPECT_TRUE(inWindow && due_) << "arrow at clip time " << t << " of play " << plays;
    } else {
      EXPECT_FALSE(inWindow && due_) << "no arrow at clip time " << t << " of play " << plays;
    }
    if (released || inWindow) due_ = false;
    arrows = arrowsFlying;
  }

  int plays = 0;
  size_t arrows = 0;

 private:
  const engine::SceneObject& shooter_;
  std::string clip_;
  double until_;
  double last_ = -1;
  bool due_ = false;  // this play has not released its arrow yet
};

}  // namespace hammerhold

/*
 * Drives coroutines started by components through Frame with fixed time steps and counts how far
 * they get. Waits are checked against scaled time, deactivation, destruction and the one-frame
 * wait. Each test owns its engine, and a component's counter is the only thing read back.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class Ticker : public Component {
 public:
  int ticks = 0;
  bool finished = false;
  void Start() override { StartRoutine(Run()); }
  Routine Run() {
    for (int i = 0; i < 3; ++i) {
      co_await WaitForSeconds(1.0f);
      ++ticks;
    }
    finished = true;
  }
};

// Turns seconds into whole frames of 1/60, rounded to the nearest: 0.9 gives 54.
void RunSeconds(Engine& e, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) e.Frame(1.0 / 60);
}

}  // namespace

TEST(Routine, FollowsScaledTime) {
  Engine e;
  auto& t = e.CreateObject("t").AddComponent<Ticker>();
  RunSeconds(e, 0.9);
  EXPECT_EQ(t.ticks, 0);
  RunSeconds(e, 0.2);
  EXPECT_EQ(t.ticks, 1);
  e.time.SetTimeScale(0.5f);
  // At half speed 1.5 seconds count as 0.75, so scaled time is 1.85 and the second tick, due near
  // 2, is still out. The next 0.6 adds 0.3 and passes it.
  RunSeconds(e, 1.5);
  EXPECT_EQ(t.ticks, 1);
  RunSeconds(e, 0.6);
  EXPECT_EQ(t.ticks, 2);
  e.time.SetTimeScale(0);
  RunSeconds(e, 5);
  EXPECT_EQ(t.ticks, 2);
}

TEST(Routine, SuspendedWhileInactiveAndResumedAfter) {
  Engine e;
  SceneObject& o = e.CreateObject("t");
  auto& t = o.AddComponent<Ticker>();
  RunSeconds(e, 0.5);
  o.SetActive(false);
  RunSeconds(e, 3);
  EXPECT_EQ(t.ticks, 0);
  o.SetActive(true);
  // The one-second wait ran out while the object was inactive. Waking gives one tick, not one for
  // each second missed; the two left need the 2.1 seconds below.
  e.Frame(1.0 / 60);
  EXPECT_EQ(t.ticks, 1);
  RunSeconds(e, 2.1);
  EXPECT_TRUE(t.finished);
}

TEST(Routine, EndsWithItsObject) {
  Engine e;
  SceneObject& o = e.CreateObject("t");
  o.AddComponent<Ticker>();
  RunSeconds(e, 0.5);
  e.Destroy(&o);
  RunSeconds(e, 5);  // a resumed routine of a dead component would crash here under ASan
  EXPECT_EQ(e.AllObjects().size(), 0u);
}

TEST(Routine, NextFrameWaitsExactlyOneFrame) {
  Engine e;
  class Stepper : public Component {
   public:
    int steps = 0;
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
      for (;;) {
        ++steps;
        co_await NextFrame();
      }
    }
  };
  auto& s = e.CreateObject("s").AddComponent<Stepper>();
  e.Frame(1.0 / 60);
  EXPECT_EQ(s.steps, 1);
  e.Frame(1.0 / 60);
  e.Frame(1.0 / 60);
  EXPECT_EQ(s.steps, 3);
}

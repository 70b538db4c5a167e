// Game code that changes the scene from inside the frame: objects made and
// destroyed by OnDestroy, routines stopping routines, a scene loaded from
// Update. The frame goes on over what it started with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Holder.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Shared by the tests that check order, so each of them clears it before it makes its engine.
std::vector<std::string> events;

size_t CountNamed(const Engine& e, const std::string& name) {
  return std::count_if(e.AllObjects().begin(), e.AllObjects().end(),
                       [&](const auto& o) { return o->Name() == name; });
}

// On its own destruction it makes free objects, makes a child under the dying object and may ask
// for another object's destruction, all while the engine is busy destroying.
class Spawner : public Component {
 public:
  int spawn = 0;
  Ref<SceneObject> alsoDestroy;
  void OnDestroy() override {
    events.push_back(GameObject().Name() + ".Destroy");
    // Enough new objects that the engine's list of objects grows.
    for (int i = 0; i < spawn; ++i) GetEngine().CreateObject("spawned");
    // The parent is already being destroyed, so this child must go in the same pass and not
    // outlive it.
    GetEngine().CreateObject("orphan", &GameObject());
    if (alsoDestroy) GetEngine().Destroy(alsoDestroy);
  }
};

// Takes one step in the frame it starts and one in each later frame, so steps equals the frames
// run until its routines are stopped.
class Counter : public Component {
 public:
  int steps = 0;
  void Start() override { StartRoutine(Count()); }
  Routine Count() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
};

}  // namespace

TEST(Reentry, OnDestroyMayCreateAndDestroyObjects) {
  events.clear();
  Engine e;
  auto& a = e.CreateObject("a").AddComponent<Spawner>();
  auto& b = e.CreateObject("b").AddComponent<Spawner>();
  Ref<SceneObject> c(e.CreateObject("c"));
  c->AddComponent<Spawner>();
  a.spawn = 200;
  a.alsoDestroy = c;
  e.Frame(0);
  e.Destroy(&a.GameObject());
  e.Destroy(&b.GameObject());
  e.Frame(0);
  // Only the two objects destroyed before the frame are gone; c was asked for by a's OnDestroy
  // during the frame and has no event yet.
  EXPECT_EQ(events, (std::vector<std::string>{"a.Destroy", "b.Destroy"}));
  EXPECT_EQ(CountNamed(e, "spawned"), 200u);
  EXPECT_EQ(CountNamed(e, "orphan"), 0u) << "a child made by OnDestroy goes with its parent";
  EXPECT_TRUE(c) << "what OnDestroy destroys waits for the next frame";
  e.Frame(0);
  EXPECT_FALSE(c);
  EXPECT_EQ(events.back(), "c.Destroy");
  // c's own OnDestroy made one more orphan, which went with c.
  EXPECT_EQ(CountNamed(e, "orphan"), 0u);
  EXPECT_EQ(CountNamed(e, "spawned"), 200u);
}

TEST(Reentry, ARoutineThatStopsItsOwnComponentEndsAtItsNextWaitAndMayStartAgain) {
  class Restarter : public Component {
   public:
    int steps = 0;
    int afterStop = 0;
    bool restart = false;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
      for (;;) {
        ++steps;
        if (restart) {
          restart = false;
          StopAllRoutines();
          ++afterStop;  // runs on up to the wait
          StartRoutine(Loop());
          // StopAllRoutines doesn't cut off the running body, so the old loop leaves here by
          // itself.
          co_return;
        }
        co_await NextFrame();
      }
    }
  };
  Engine e;
  auto& r = e.CreateObject("r").AddComponent<Restarter>();
  e.Frame(0);
  e.Frame(0);
  EXPECT_EQ(r.steps, 2);
  r.restart = true;
  e.Frame(0);
  EXPECT_EQ(r.steps, 4);  // the old routine's step and the new one's first
  EXPECT_EQ(r.afterStop, 1);
  // Had the stopped loop stayed alive beside the new one, these five frames would add ten steps;
  // one loop takes 4 to 9.
  for (int i = 0; i < 5; ++i) e.Frame(0);
  EXPECT_EQ(r.steps, 9) << "one routine, one step a frame";
}

TEST(Reentry, ARoutineThatStopsItsOwnComponentStopsItsOtherRoutinesAtOnce) {
  class TwoRoutines : public Component {
   public:
    int first = 0, second = 0;
    void Start() override {
      StartRoutine(First());
      StartRoutine(Second());
    }
    Routine First() {
      co_await NextFrame();
      // Reached in the second frame. Second was started later and waits for its turn behind this
      // one, so the stop must take hold while the engine is still going through its routines.
      ++first;
      StopAllRoutines();
      co_await NextFrame();
      ++first;  // never reached
    }
    Routine Second() {
      for (;;) {
        co_await NextFrame();
        ++second;
      }
    }
  };
  Engine e;
  auto& t = e.CreateObject("t").AddComponent<TwoRoutines>();
  auto& after = e.CreateObject("after").AddComponent<Counter>();
  for (int i = 0; i < 4; ++i) e.Frame(0);
  EXPECT_EQ(t.first, 1);
  EXPECT_EQ(t.second, 0) << "stopped before its turn in the same frame";
  // The stop hits only the one component: the routine of the next object steps in all four frames.
  EXPECT_EQ(after.steps, 4);
}

// The victim's routine comes before the stopper's and the two counters after it. Taking an entry
// out from ahead of the current position could make the engine skip a routine or run it twice,
// which the later counters would show.
TEST(Reentry, ARoutineThatStopsAnotherComponentsRoutinesLeavesTheRestInStep) {
  class Stopper : public Component {
   public:
    Ref<Counter> victim;
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
      co_await NextFrame();
      victim->StopAllRoutines();
    }
  };
  Engine e;
  auto& before = e.CreateObject("before").AddComponent<Counter>();
  auto& stopper = e.CreateObject("stopper").AddComponent<Stopper>();
  auto& after = e.CreateObject("after").AddComponent<Counter>();
  auto& afterAfter = e.CreateObject("afterAfter").AddComponent<Counter>();
  stopper.victim = &before;
  e.Frame(0);
  e.Frame(0);  // the stop
  EXPECT_EQ(after.steps, 2);
  for (int i = 0; i < 3; ++i) e.Frame(0);
  // Its second step came earlier in the frame of the stop, so it counts 2 and stays there for the
  // other three frames.
  EXPECT_EQ(before.steps, 2);
  EXPECT_EQ(after.steps, 5);
  EXPECT_EQ(afterAfter.steps, 5);
}

namespace {

class SceneSwitcher : public Component {
 public:
  // Static, so one assignment arms both switchers for the same frame and disarms them after it.
  inline static bool armed = false;
  void Update() override {
    if (!armed) return;
    events.push_back(GameObject().Name() + ".Update");
    GetEngine().LoadScene(0);
    // Still uses this object after LoadScene, which holds only if the load waits and doesn't
    // destroy the caller.
    events.push_back(GameObject().Name() + ".Returned");
  }
  void OnDestroy() override { events.push_back(GameObject().Name() + ".Destroy"); }
};

}  // namespace

// Two components ask for the same scene in one frame. Both updates must finish before either
// object is destroyed, and the two requests must end in a single load.
TEST(Reentry, LoadSceneFromUpdateTakesEffectOnceAtTheFrameEnd) {
  coretest::RegisterHolder();  // the type of the fixture scene's components
  setenv("HAMMERHOLD_ASSETS", HH_TEST_DIR "/engine/core/fixtures", 1);
  events.clear();
  Engine e;
  e.SetBuildScenes({"prefabs/unit.json"});
  e.CreateObject("s1").AddComponent<SceneSwitcher>();
  e.CreateObject("s2").AddComponent<SceneSwitcher>();
  e.Frame(0);
  SceneSwitcher::armed = true;
  e.Frame(0);
  SceneSwitcher::armed = false;
  EXPECT_EQ(events, (std::vector<std::string>{"s1.Update", "s1.Returned", "s2.Update", "s2.Returned", "s1.Destroy",
                                              "s2.Destroy"}));
  EXPECT_EQ(e.ActiveScene(), 0);
  EXPECT_EQ(CountNamed(e, "Unit"), 1u);
  EXPECT_EQ(CountNamed(e, "s1") + CountNamed(e, "s2"), 0u);
  // A request left over from the armed frame would be carried out here; the count of one Unit
  // shows that none is.
  e.Frame(0);
  EXPECT_EQ(CountNamed(e, "Unit"), 1u);
  unsetenv("HAMMERHOLD_ASSETS");
}

/*
 * Drives Engine::Frame with chosen frame lengths and checks which callbacks run, in what order and
 * with what delta time. Recorder writes each callback into the shared events list, which a test
 * clears before it compares, while StepCounter counts fixed steps and keeps the deltas it saw. A
 * frame runs pending Starts, then as many 0.02 s fixed steps as scaled time allows, then Update,
 * and last the destructions that are due. Many tests pass a length of 0.0 to get Start and Update
 * without a fixed step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

// Shared by all tests of this file, so each test that reads it clears it first to be rid of what
// an earlier one left.
std::vector<std::string> events;

// The tag is read when a callback runs, not when the component is added, so setting it after
// AddComponent but before the next frame is early enough.
class Recorder : public Component {
 public:
  std::string tag = "r";
  void Start() override { events.push_back(tag + ".Start"); }
  void FixedUpdate() override { events.push_back(tag + ".Fixed"); }
  void Update() override { events.push_back(tag + ".Update"); }
  void OnDestroy() override { events.push_back(tag + ".Destroy"); }
};

class StepCounter : public Component {
 public:
  int fixedSteps = 0;
  // -1 remains if the callback never ran, which tells that apart from the delta of 0 seen while
  // paused.
  float fixedDelta = -1;
  float frameDelta = -1;
  void FixedUpdate() override {
    ++fixedSteps;
    // The same call gives the step's length inside FixedUpdate and the frame's scaled length
    // inside Update.
    fixedDelta = GetEngine().time.DeltaTime();
  }
  void Update() override { frameDelta = GetEngine().time.DeltaTime(); }
};

// Registered types: the frame loop calls only the updates a type has, its
// own or inherited.
class InheritedRecorder final : public Recorder {
 public:
  static void Describe(TypeBuilder<InheritedRecorder>& t) { t.Field("tag", &InheritedRecorder::tag); }
};

// Has no FixedUpdate, so a fixed step must pass it by without disturbing the order of the others.
class FrameOnly final : public Component {
 public:
  void Update() override { events.push_back("frameOnly.Update"); }
  static void Describe(TypeBuilder<FrameOnly>&) {}
};

}  // namespace

// The first frame is exactly one 0.02 s step long. The second adds only 0.01 s, too little for
// another step, so it brings an Update alone.
TEST(FrameLoop, StartRunsOnceBeforeTheFirstFixedStepThenUpdate) {
  events.clear();
  Engine e;
  e.CreateObject("a").AddComponent<Recorder>().tag = "a";
  e.Frame(0.02);
  e.Frame(0.01);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.Fixed", "a.Update", "a.Update"}));
}

TEST(FrameLoop, InactiveComponentStartsWhenActivated) {
  events.clear();
  Engine e;
  SceneObject& o = e.CreateObject("a");
  o.AddComponent<Recorder>().tag = "a";
  o.SetActive(false);
  e.Frame(0.02);
  EXPECT_TRUE(events.empty());
  o.SetActive(true);
  // 0.005 s is shorter than a step, so no Fixed appears between Start and Update.
  e.Frame(0.005);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.Update"}));
}

// Components that cannot start yet wait apart from the new ones; each way
// out (an ancestor activated, the object moved, the component enabled)
// starts them, still in creation order.
TEST(FrameLoop, HeldBackComponentsStartInCreationOrderWhenActivatedMovedOrEnabled) {
  events.clear();
  Engine e;
  SceneObject& room = e.CreateObject("room");
  room.SetActive(false);
  // Two levels below the inactive room and active itself: what holds it back is an ancestor, not
  // its own object.
  e.CreateObject("deep", &e.CreateObject("mid", &room)).AddComponent<Recorder>().tag = "deep";
  SceneObject& moved = e.CreateObject("moved", &room);
  moved.AddComponent<Recorder>().tag = "moved";
  auto& off = e.CreateObject("off").AddComponent<Recorder>();
  off.tag = "off";
  off.SetEnabled(false);
  e.Frame(0.0);
  EXPECT_TRUE(events.empty());
  // Out from under the inactive room, the object is active at once and starts on the next frame,
  // ahead of the older "deep", which still waits.
  moved.SetParent(nullptr);
  e.Frame(0.0);
  EXPECT_EQ(events, (std::vector<std::string>{"moved.Start", "moved.Update"}));
  events.clear();
  // Made last, and the only new one among those that start next. The two held back are older and
  // must still go first.
  e.CreateObject("late").AddComponent<Recorder>().tag = "late";
  off.SetEnabled(true);
  room.SetActive(true);
  e.Frame(0.0);
  EXPECT_EQ(events, (std::vector<std::string>{"deep.Start", "off.Start", "late.Start", "deep.Update", "moved.Update",
                                              "off.Update", "late.Update"}));
}

// Frames in which nothing changes skip the held back, which must still start
// on the very frame they may: enabled alone, an ancestor activated, or one
// made active by another's Start.
TEST(FrameLoop, HeldBackComponentsStartOnTheFrameTheyMayAfterQuietFrames) {
  struct Activator : Recorder {
    SceneObject* wakes = nullptr;
    void Start() override {
      // Recorded before the activation, so waker.Start comes first in the list. wakes is a raw
      // pointer and must be set before the first frame.
      Recorder::Start();
      wakes->SetActive(true);
    }
  };
  events.clear();
  Engine e;
  SceneObject& room = e.CreateObject("room");
  room.SetActive(false);
  e.CreateObject("inside", &room).AddComponent<Recorder>().tag = "inside";
  SceneObject& cellar = e.CreateObject("cellar");
  cellar.SetActive(false);
  e.CreateObject("below", &cellar).AddComponent<Recorder>().tag = "below";
  auto& off = e.CreateObject("off").AddComponent<Recorder>();
  off.tag = "off";
  off.SetEnabled(false);
  // Several frames without a change, so that the held back are already being skipped when one of
  // them is enabled.
  for (int i = 0; i < 3; ++i) e.Frame(0.0);
  EXPECT_TRUE(events.empty());
  off.SetEnabled(true);
  e.Frame(0.0);
  EXPECT_EQ(events, (std::vector<std::string>{"off.Start", "off.Update"}));
  for (int i = 0; i < 3; ++i) e.Frame(0.0);
  events.clear();
  room.SetActive(true);
  e.Frame(0.0);
  EXPECT_EQ(events, (std::vector<std::string>{"inside.Start", "inside.Update", "off.Update"}));
  events.clear();
  auto& waker = e.CreateObject("waker").AddComponent<Activator>();
  waker.tag = "waker";
  waker.wakes = &cellar;
  // Two frames are compared as one list. In the first, waker's Start activates the cellar, but
  // "below" does not start until the second. Its Update then falls between "inside" and "off",
  // where its creation puts it.
  e.Frame(0.0);
  e.Frame(0.0);
  EXPECT_EQ(events, (std::vector<std::string>{"waker.Start", "inside.Update", "off.Update", "waker.Update", "below.Start",
                                              "inside.Update", "below.Update", "off.Update", "waker.Update"}));
}

TEST(FrameLoop, CallbacksRunInCreationOrderAndDisabledComponentsAreSkipped) {
  events.clear();
  Engine e;
  e.CreateObject("a").AddComponent<Recorder>().tag = "a";
  auto& b = e.CreateObject("b").AddComponent<Recorder>();
  b.tag = "b";
  e.CreateObject("c").AddComponent<Recorder>().tag = "c";
  // Gets the Starts out of the way, so that the list below holds updates only.
  e.Frame(0.0);
  events.clear();
  b.SetEnabled(false);
  e.Frame(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Fixed", "c.Fixed", "a.Update", "c.Update"}));
}

TEST(FrameLoop, RegisteredTypesGetTheUpdatesTheyInheritInCreationOrder) {
  RegisterTestType<FrameOnly>("FrameOnly");
  RegisterTestType<InheritedRecorder>("InheritedRecorder");
  events.clear();
  Engine e;
  e.CreateObject("f").AddComponent<FrameOnly>();
  auto& inherited = e.CreateObject("i").AddComponent<InheritedRecorder>();
  // Without a registered type the component would be treated like a plain Recorder, and the test
  // would pass without trying what it is for.
  ASSERT_NE(inherited.Type(), nullptr);
  inherited.tag = "i";
  e.CreateObject("a").AddComponent<Recorder>().tag = "a";
  e.Frame(0.0);
  events.clear();
  e.Frame(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"i.Fixed", "a.Fixed", "frameOnly.Update", "i.Update", "a.Update"}));
}

// frame is in unscaled seconds, and expectedSteps is the total over all the frames of the case.
struct StepCase {
  double frame;
  float scale;
  int frames;
  int expectedSteps;
};

class FixedSteps : public testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, FollowScaledTimeWithTheCap) {
  const StepCase c = GetParam();
  Engine e;
  auto& counter = e.CreateObject("c").AddComponent<StepCounter>();
  e.time.SetTimeScale(c.scale);
  for (int i = 0; i < c.frames; ++i) e.Frame(c.frame);
  EXPECT_EQ(counter.fixedSteps, c.expectedSteps);
  // With no step expected, fixedDelta is still -1 and there is nothing to compare.
  if (c.expectedSteps > 0) {
    EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
  }
  // The cap applies after scaling: 0.25 s at scale 2 is 0.5 s, cut to 1/3 s.
  EXPECT_NEAR(counter.frameDelta, std::min(c.frame * c.scale, 1.0 / 3.0), 1e-6);
}

// Steps are scaled time divided by 0.02 s: 60 frames of 1/60 s make 1 s and 50 steps, and at half
// speed 25. A 2 s frame is cut to 1/3 s, which holds 16 whole steps. The last case would give 25
// steps if the cap came before the scale.
INSTANTIATE_TEST_SUITE_P(Cases, FixedSteps,
                         testing::Values(StepCase{1.0 / 60, 1.0f, 60, 50},  // one second
                                         StepCase{1.0 / 60, 0.0f, 60, 0},   // paused
                                         StepCase{1.0 / 60, 0.5f, 60, 25},
                                         StepCase{1.0 / 60, 2.0f, 60, 100},
                                         StepCase{0.02, 1.0f, 1, 1},
                                         StepCase{0.019, 1.0f, 1, 0},
                                         StepCase{2.0, 1.0f, 1, 16},  // capped at 1/3 s
                                         StepCase{0.25, 2.0f, 1, 16}),
                         [](const auto& info) {
                           const StepCase& c = info.param;
                           // Test names may hold only letters, digits and underscores, so the
                           // fractions are scaled up and cut to integers: 1/60 s at scale 0.5
                           // reads "frame16ms_scale5_x60". A new case needs a combination not used
                           // yet.
                           return "frame" + std::to_string(static_cast<int>(c.frame * 1000)) + "ms_scale" +
                                  std::to_string(static_cast<int>(c.scale * 10)) + "_x" + std::to_string(c.frames);
                         });

// Pausing stops the scaled clock and the fixed steps, while the unscaled clock goes on and Update
// is called with a delta of 0.
TEST(FrameLoop, TimeScaleZeroStillRunsUpdate) {
  Engine e;
  auto& counter = e.CreateObject("c").AddComponent<StepCounter>();
  e.time.SetTimeScale(0);
  e.Frame(0.1);
  EXPECT_EQ(counter.fixedSteps, 0);
  EXPECT_FLOAT_EQ(counter.frameDelta, 0.0f);
  EXPECT_DOUBLE_EQ(e.time.Elapsed(), 0.0);
  EXPECT_NEAR(e.time.UnscaledElapsed(), 0.1, 1e-9);
}

TEST(Destroy, TakesEffectAtTheEndOfTheFrame) {
  events.clear();
  Engine e;
  SceneObject& parent = e.CreateObject("p");
  auto& r = parent.AddComponent<Recorder>();
  r.tag = "p";
  SceneObject& child = e.CreateObject("c", &parent);
  Ref<SceneObject> parentRef(parent), childRef(child);
  Ref<Recorder> compRef(r);
  // Lets the recorder start before the destruction.
  e.Frame(0.0);

  class Killer : public Component {
   public:
    Ref<SceneObject> target;
    bool seenAfterDestroy = false;
    void Update() override {
      // The Ref is empty once the target is gone, and Destroy throws on an empty one, so later
      // frames have to leave here.
      if (!target) return;
      GetEngine().Destroy(target);
      seenAfterDestroy = static_cast<bool>(target);  // still there within the frame
    }
  };
  auto& k = e.CreateObject("k").AddComponent<Killer>();
  k.target = parentRef;
  e.Frame(0.0);
  EXPECT_TRUE(k.seenAfterDestroy);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);  // children go with their parent
  EXPECT_FALSE(compRef);
  // OnDestroy runs at the end of the frame, after its updates, so it is the last event.
  EXPECT_EQ(events.back(), "p.Destroy");
  EXPECT_THROW(e.Destroy(parentRef), std::logic_error);
}

// 30 frames bring 0.5 s of the 1 s delay, and the 120 paused ones add nothing. 29 more make 59/60
// s, still short of it. The last check allows two frames, because sums of 1/60 may end a hair
// below 1.
TEST(Destroy, AfterADelayOfScaledTimeHeldWhilePaused) {
  Engine e;
  Ref<SceneObject> o(e.CreateObject("o"));
  e.Destroy(o, 1.0f);
  for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60);
  EXPECT_TRUE(o);
  e.time.SetTimeScale(0);
  for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60);
  EXPECT_TRUE(o);
  e.time.SetTimeScale(1);
  for (int i = 0; i < 29; ++i) e.Frame(1.0 / 60);
  EXPECT_TRUE(o);
  e.Frame(1.0 / 60);
  e.Frame(1.0 / 60);
  EXPECT_FALSE(o);
}

TEST(FrameLoop, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
  class Broken : public Component {
   public:
    Ref<SceneObject> missing;
    // The Ref is never set, so using it throws on each Update.
    void Update() override { missing->SetActive(false); }
  };
  Engine e;
  e.CreateObject("broken").AddComponent<Broken>();
  // Made after the broken one and so updated after it: its delta shows that the failure did not
  // end the round of updates.
  auto& counter = e.CreateObject("after").AddComponent<StepCounter>();
  LogCapture log;
  e.Frame(0.02);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Update"));
  EXPECT_EQ(counter.fixedSteps, 1);
  EXPECT_FLOAT_EQ(counter.frameDelta, 0.02f);
}

// Objects made after a destruction take over what the gone ones held (their
// life slots, their places in the lists): old Refs stay empty, and the
// survivors and the new keep their creation order.
TEST(Destroy, WhatIsMadeAfterwardsDoesNotReviveRefsAndTheRestKeepsItsOrder) {
  events.clear();
  Engine e;
  // Object and recorder share the tag, so an event's name tells which object it came from.
  const auto make = [&](const std::string& tag) -> Recorder& {
    auto& r = e.CreateObject(tag).AddComponent<Recorder>();
    r.tag = tag;
    return r;
  };
  make("a");
  Recorder& b = make("b");
  Recorder& c = make("c");
  make("d");
  Ref<SceneObject> bObject(b.GameObject()), cObject(c.GameObject());
  Ref<Recorder> bRef(b);
  e.Frame(0.0);
  // Two neighbours from the middle of the order go in one frame, leaving a gap between "a" and
  // "d".
  e.Destroy(bObject);
  e.Destroy(cObject);
  e.Frame(0.0);
  make("x");
  make("y");
  events.clear();
  e.Frame(0.0);
  EXPECT_FALSE(bObject);
  EXPECT_FALSE(cObject);
  EXPECT_FALSE(bRef);
  // The new ones come after the survivors, not in the gap that "b" and "c" left.
  EXPECT_EQ(events, (std::vector<std::string>{"x.Start", "y.Start", "a.Update", "d.Update", "x.Update", "y.Update"}));
  EXPECT_EQ(e.FindComponents<Recorder>().size(), 4u);
}

// For "later" the 3 s stand against the 10 s asked afterwards, and for "now" the immediate call
// against the 5 s.
TEST(Destroy, CalledTwiceTheEarliestTimeWins) {
  Engine e;
  Ref<SceneObject> later(e.CreateObject("later")), now(e.CreateObject("now"));
  e.Destroy(later, 3);
  e.Destroy(later, 10);
  e.Destroy(now);
  e.Destroy(now, 5);
  e.Frame(1.0 / 60);
  EXPECT_FALSE(now);
  // With the frame above this makes 179 frames, about 2.98 s. The next one completes the 3 s.
  for (int i = 1; i < 179; ++i) e.Frame(1.0 / 60);
  EXPECT_TRUE(later);
  e.Frame(1.0 / 60);  // 3 s
  EXPECT_FALSE(later);
}

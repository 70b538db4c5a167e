/*
 * Drives the event system with queued pointer events and checks which component hears of them and
 * in what order. A test builds elements on a canvas, queues downs, moves and ups, and runs Frame,
 * which delivers them; Recorder turns each call into a line of text to compare. The raycast picks
 * the topmost element, the press goes to the nearest object upwards with a handler, and that
 * target keeps the pointer until the up. Buttons are tested through the same queue by counting
 * their clicks.
 */
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes each event as "kind id x,y" (drags and ups also "+dx,dy").
class Recorder : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  std::vector<std::string> events;
  // The throw comes after the event is recorded, so a failing handler still shows that it was
  // called.
  bool failOnDown = false;

  void OnPointerDown(const PointerEventData& e) override {
    events.push_back("down " + Describe(e, false));
    if (failOnDown) throw std::runtime_error("broken handler");
  }
  void OnDrag(const PointerEventData& e) override { events.push_back("drag " + Describe(e, true)); }
  void OnPointerUp(const PointerEventData& e) override { events.push_back("up " + Describe(e, true)); }

 private:
  static std::string Describe(const PointerEventData& e, bool withDelta) {
    // Fractions are cut off, so the tests use whole pixels. The plus sign is fixed text, which
    // makes a delta of -10 read "+-10".
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    std::string s = n(static_cast<float>(e.pointerId)) + " " + n(e.position.x) + "," + n(e.position.y);
    if (withDelta) s += " +" + n(e.delta.x) + "," + n(e.delta.y);
    return s;
  }
};

// A 100x100 element with its bottom-left corner at `corner` in pixels.
SceneObject& AddElement(UiScene& scene, const std::string& name, Vec2 corner, SceneObject* parent = nullptr) {
  // The last pair is the pivot: at 0,0 the position given is the bottom-left corner and not the
  // centre.
  auto& rect = scene.AddRect(name, {corner, {100, 100}, {0, 0}}, parent);
  // The image is what the raycast finds here; without one, a plain rectangle with a recorder would
  // need another hit target.
  rect.GameObject().AddComponent<Image>();
  return rect.GameObject();
}

Recorder& AddRecorder(UiScene& scene, const std::string& name, Vec2 corner, SceneObject* parent = nullptr) {
  return AddElement(scene, name, corner, parent).AddComponent<Recorder>();
}

using EventSystemTest = UiTest;

// Presses are tracked by pointer id, so two fingers can hold two targets at once without mixing
// their positions or deltas.
TEST_F(EventSystemTest, TwoPointersOnTwoElementsEachGetTheirOwnDownDragAndUp) {
  Recorder& stick = AddRecorder(*this, "Stick", {0, 0});
  Recorder& area = AddRecorder(*this, "Area", {300, 0});

  Events().PointerDown(1, {50, 50});
  Events().PointerDown(2, {350, 50});
  Frame();
  Events().PointerMove(1, {60, 55});
  Events().PointerMove(2, {340, 70});
  Frame();
  // Finger 1 wanders over the other element: still the stick's drag.
  Events().PointerMove(1, {320, 55});
  Events().PointerUp(2, {340, 70});
  Frame();
  Events().PointerMove(2, {10, 10});  // a lifted finger drags nothing
  Events().PointerUp(1, {320, 55});
  Frame();

  // A delta counts from the pointer's previous position: from 60,55 to 320,55 is +260,0. The up
  // adds +0,0 because the move before it already reached that point.
  EXPECT_THAT(stick.events, ElementsAre("down 1 50,50", "drag 1 60,55 +10,5", "drag 1 320,55 +260,0", "up 1 320,55 +0,0"));
  EXPECT_THAT(area.events, ElementsAre("down 2 350,50", "drag 2 340,70 +-10,20", "up 2 340,70 +0,0"));
}

TEST_F(EventSystemTest, AStillPointerSendsNoDrag) {
  Recorder& stick = AddRecorder(*this, "Stick", {0, 0});
  Events().PointerDown(0, {50, 50});
  // The move goes to the point of the down, so there is no distance to report.
  Events().PointerMove(0, {50, 50});
  Frame();
  EXPECT_THAT(stick.events, ElementsAre("down 0 50,50"));
}

TEST_F(EventSystemTest, TheDownGoesToTheTopmostElementThatTakesHits) {
  using Arrange = void (*)(UiScene&, SceneObject& lower, SceneObject& upper);
  // Each arrangement changes the same two overlapping elements before the press. The expected name
  // is that of the element hit, empty for none.
  struct Case {
    const char* name;
    Arrange arrange;
    const char* expected;
  };
  const Case cases[] = {
      {"the later sibling is on top", [](UiScene&, SceneObject&, SceneObject&) {}, "Upper"},
      {"a child is above its parent",
       [](UiScene&, SceneObject& lower, SceneObject& upper) { lower.SetParent(&upper, true); }, "Lower"},
      {"an image that is no raycast target lets it through",
       [](UiScene&, SceneObject&, SceneObject& upper) { upper.GetComponent<Image>()->raycastTarget = false; },
       "Lower"},
      {"an inactive element lets it through",
       [](UiScene&, SceneObject&, SceneObject& upper) { upper.SetActive(false); }, "Lower"},
      {"a disabled image lets it through",
       [](UiScene&, SceneObject&, SceneObject& upper) { upper.GetComponent<Image>()->SetEnabled(false); }, "Lower"},
      {"a canvas sorted higher is on top of one created later",
       [](UiScene& scene, SceneObject& lower, SceneObject&) {
         // The first canvas is put below the new one, which keeps its default order, and the lower
         // element then moves to the new canvas.
         scene.canvas->sortingOrder = -1;
         SceneObject& top = scene.engine.CreateObject("TopCanvas");
         top.AddComponent<Canvas>();
         lower.SetParent(&top, false);
       },
       "Lower"},
      {"an inactive canvas takes no hits",
       [](UiScene& scene, SceneObject&, SceneObject&) { scene.canvasObject.SetActive(false); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A scene of its own keeps hidden canvases, changed parents and held pointers from reaching
    // the next case.
    UiScene scene;
    Recorder& lower = AddRecorder(scene, "Lower", {0, 0});
    Recorder& upper = AddRecorder(scene, "Upper", {50, 50});
    c.arrange(scene, lower.GameObject(), upper.GameObject());
    // The lower element covers 0 to 100 and the upper one 50 to 150 on both axes, so 75,75 lies in
    // both and the stacking alone decides.
    scene.Events().PointerDown(0, {75, 75});
    scene.Frame();
    // With an empty expected name both counts must be 0.
    EXPECT_EQ(lower.events.size(), std::string(c.expected) == "Lower" ? 1u : 0u);
    EXPECT_EQ(upper.events.size(), std::string(c.expected) == "Upper" ? 1u : 0u);
    // The direct raycast must agree with the delivered event. No hit is a null pointer, turned
    // into an empty name for the comparison.
    SceneObject* hit = scene.Events().Raycast(scene.engine, {75, 75});
    EXPECT_EQ(hit ? hit->Name() : "", c.expected);
  }
}

TEST_F(EventSystemTest, AHitOnAChildGoesToTheNearestAncestorWithAHandler) {
  Recorder& stick = AddRecorder(*this, "Stick", {0, 0});
  // The knob covers 25 to 125, so 60,60 lies on both elements and the child on top is hit. It has
  // an image but no handler.
  SceneObject& knob = AddElement(*this, "Knob", {25, 25}, &stick.GameObject());
  Events().PointerDown(3, {60, 60});
  Frame();
  EXPECT_EQ(Events().Raycast(engine, {60, 60}), &knob);
  // The remembered target is the object whose handler took the press, not the image under the
  // finger.
  EXPECT_EQ(Events().PressedTarget(3), &stick.GameObject());
  EXPECT_THAT(stick.events, ElementsAre("down 3 60,60"));
}

TEST_F(EventSystemTest, TheUpReachesATargetHiddenWhileThePointerWasDown) {
  Recorder& area = AddRecorder(*this, "Area", {0, 0});
  Events().PointerDown(1, {50, 50});
  Frame();
  // Hidden in mid-press, the target gets no drag for the move below but still gets its up. Without
  // that, a control hidden while held would never learn that the finger was lifted.
  area.GameObject().SetActive(false);
  Events().PointerMove(1, {60, 60});
  Events().PointerUp(1, {60, 60});
  Frame();
  EXPECT_THAT(area.events, ElementsAre("down 1 50,50", "up 1 60,60 +0,0"));
}

TEST_F(EventSystemTest, ASecondDownWithoutAnUpEndsTheFirstPress) {
  Recorder& left = AddRecorder(*this, "Left", {0, 0});
  Recorder& right = AddRecorder(*this, "Right", {200, 0});
  Events().PointerDown(0, {50, 50});
  // The pointer is still held on the left element. The system first closes that press with an up
  // at its last known position, 50,50 and not 250,50, and then starts the new one.
  Events().PointerDown(0, {250, 50});
  Frame();
  EXPECT_THAT(left.events, ElementsAre("down 0 50,50", "up 0 50,50 +0,0"));
  EXPECT_THAT(right.events, ElementsAre("down 0 250,50"));
  EXPECT_EQ(Events().PressedTarget(0), &right.GameObject());
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  // The capture has to exist before the frame runs, as that is when the handler throws and the
  // error is logged.
  LogCapture log;
  SceneObject& o = AddElement(*this, "Both", {0, 0});
  Recorder& first = o.AddComponent<Recorder>();
  Recorder& second = o.AddComponent<Recorder>();
  // Both recorders sit on one object, so the throw must not stop the other handlers of the same
  // event.
  first.failOnDown = true;
  Events().PointerDown(0, {50, 50});
  Frame();
  EXPECT_THAT(first.events, ElementsAre("down 0 50,50"));
  EXPECT_THAT(second.events, ElementsAre("down 0 50,50"));
  EXPECT_TRUE(log.Contains("broken handler"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(EventSystemTest, EventsWaitForTheNextFrame) {
  Recorder& stick = AddRecorder(*this, "Stick", {0, 0});
  Events().PointerDown(0, {50, 50});
  // Queuing alone calls no handler; the count changes after the frame.
  EXPECT_THAT(stick.events, IsEmpty());
  Frame();
  EXPECT_EQ(stick.events.size(), 1u);
}

TEST_F(EventSystemTest, AClickNeedsDownAndUpOverTheSameButton) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;  // after the down on the first button, at (50, 50)
    Vec2 release;
    bool interactable;
    int clicks;
  };
  // OK covers x from 0 to 100 and NO from 200 to 300, so 250,50 is over the other button and
  // 600,600 over neither.
  const Case cases[] = {
      {"released where pressed", {}, {50, 50}, true, 1},
      {"released elsewhere on the same button", {{90, 10}}, {90, 10}, true, 1},
      {"released over the other button", {{250, 50}}, {250, 50}, true, 0},
      {"released over nothing", {{600, 600}}, {600, 600}, true, 0},
      {"dragged off and back", {{600, 600}, {40, 40}}, {40, 40}, true, 1},
      {"not interactable", {}, {50, 50}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    auto& ok = AddElement(scene, "OK", {0, 0}).AddComponent<Button>();
    auto& no = AddElement(scene, "NO", {200, 0}).AddComponent<Button>();
    ok.interactable = c.interactable;
    int okClicks = 0, noClicks = 0;
    ok.onClick.AddListener([&] { ++okClicks; });
    no.onClick.AddListener([&] { ++noClicks; });

    scene.Events().PointerDown(7, {50, 50});
    for (Vec2 m : c.moves) scene.Events().PointerMove(7, m);
    scene.Frame();
    // The press holds even when the moves have already left the button. Where the pointer is
    // matters at the release, which is why dragging off and back still clicks.
    EXPECT_EQ(ok.IsPressed(), c.interactable);
    EXPECT_FALSE(no.IsPressed());
    scene.Events().PointerUp(7, c.release);
    scene.Frame();
    EXPECT_EQ(okClicks, c.clicks);
    // Releasing over the second button is no click for it, since the press began elsewhere.
    EXPECT_EQ(noClicks, 0);
    EXPECT_FALSE(ok.IsPressed());
  }
}

TEST_F(EventSystemTest, AButtonTakesHitsOverItsLabelAndWithoutAnImage) {
  SceneObject& bt = AddRect("btSword", {{0, 0}, {100, 100}, {0, 0}}).GameObject();
  auto& button = bt.AddComponent<Button>();
  AddElement(*this, "Label", {10, 10}, &bt);  // a raycast-target image child, as a caption would be
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // 5,5 lies on the bare button, outside the label that starts at 10,10. 50,50 hits the label, and
  // the press passes up to the button.
  for (Vec2 at : {Vec2(5, 5), Vec2(50, 50)}) {
    Events().PointerDown(0, at);
    Events().PointerUp(0, at);
  }
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AClickListenerMayHideItsPanel) {
  SceneObject& panel = AddRect("pnlGameMsg", {{0, 0}, {400, 400}, {0, 0}}).GameObject();
  auto& ok = AddElement(*this, "btOK", {0, 0}, &panel).AddComponent<Button>();
  int clicks = 0;
  // The listener runs while later events are still queued, so hiding the panel must take effect
  // within the same frame.
  ok.onClick.AddListener([&] {
    ++clicks;
    panel.SetActive(false);
  });
  Events().PointerDown(0, {50, 50});
  Events().PointerUp(0, {50, 50});
  // This second press is queued while the button is still visible, but handled after the first
  // click has hidden it.
  Events().PointerDown(0, {50, 50});
  Events().PointerUp(0, {50, 50});
  Frame();
  EXPECT_EQ(clicks, 1) << "the hidden button takes no second click";
}

// A stick as the touch controls build one: the event's screen point in the
// rectangle's own units, divided by its own size.
class Stick : public Component, public IDragHandler {
 public:
  std::vector<Vec2> values;
  void OnDrag(const PointerEventData& e) override {
    auto& rect = *GameObject().GetComponent<RectTransform>();
    // A point that cannot be converted gives no value and is skipped.
    if (auto local = ScreenPointToLocalPoint(rect, e.position)) values.push_back(*local / rect.Size());
  }
};

TEST_F(EventSystemTest, ADragHandlerMeasuresTheTouchInItsOwnRectangleOnAScaledScreen) {
  auto& rect = AddRect("JosytickUI", {{200, 200}, {200, 100}});  // pivot at the centre
  rect.GameObject().AddComponent<Image>();
  auto& stick = rect.GameObject().AddComponent<Stick>();
  // At this scale the centre at 200,200 lies at pixel 400,400. The move to 500,450 is 100,50
  // pixels away, so 50,25 units, and divided by 200x100 that gives 0.25,0.25. The one to 300,300
  // gives -50,-50 units, so -0.25,-0.5.
  Events().SetScreenSize({2560, 1440});  // two pixels a canvas unit
  Events().PointerDown(0, {400, 400});
  Events().PointerMove(0, {500, 450});
  Events().PointerMove(0, {300, 300});
  Frame();
  // Two moves within one frame arrive as two drags and are not merged.
  EXPECT_THAT(stick.values, ElementsAre(Vec2(0.25f, 0.25f), Vec2(-0.25f, -0.5f)));
}

}  // namespace
}  // namespace engine::test

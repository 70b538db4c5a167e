// SDL events, built as the SDL event queue would deliver them, reach the
// engine as pointers, keys and gamepad state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/platform/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// One recorded pointer event. The defaulted comparison takes in kind, pointer id and position, so
// a whole history can be compared in order.
struct Seen {
  std::string what;
  int pointer;
  Vec2 position;
  bool operator==(const Seen&) const = default;
};

class PointerRecorder : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  std::vector<Seen> seen;
  void OnPointerDown(const PointerEventData& e) override { seen.push_back({"down", e.pointerId, e.position}); }
  void OnDrag(const PointerEventData& e) override { seen.push_back({"drag", e.pointerId, e.position}); }
  void OnPointerUp(const PointerEventData& e) override { seen.push_back({"up", e.pointerId, e.position}); }
};

class SdlInputTest : public ::testing::Test {
 protected:
  // Splits the screen into a left and a right half, each with its own recorder, so a test can tell
  // which area a pointer hit.
  SdlInputTest() {
    auto& canvas = engine_.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    left_ = &Area(canvas, "Left", {0, 0}, {0.5f, 1});
    right_ = &Area(canvas, "Right", {0.5f, 0}, {1, 1});
    // A high-DPI window: events in window units, pointers in drawable pixels.
    input_.SetScreen({640, 360}, {1280, 720});
    // Has to match the drawable size given to input_: pointers arrive in those pixels and are
    // tested against areas laid out on this screen.
    engine_.System<EventSystem>().SetScreenSize({1280, 720});
  }

  PointerRecorder& Area(SceneObject& canvas, const char* name, Vec2 min, Vec2 max) {
    auto& o = engine_.CreateObject(name, &canvas);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = min;
    rt.anchorMax = max;
    // With no extra size the rectangle is exactly its anchor span: Right covers x from 640 to 1280
    // over the full height.
    rt.sizeDelta = {0, 0};
    o.AddComponent<Button>();  // takes hits without an image
    return o.AddComponent<PointerRecorder>();
  }

  // The touch device is the same for every finger, so fingers differ only by their finger id.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // SDL_Event is a union, so the type decides which member is filled in. The state mask of held
  // buttons is used only for motion; button events are for the left button.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 state = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = state;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
  }

  // Translates the whole batch before running a single frame, so events passed together are
  // delivered in the same frame. Translate must return true even for events that are then dropped,
  // such as those of unknown fingers.
  void Send(const std::vector<SDL_Event>& events) {
    for (auto& e : events) EXPECT_TRUE(input_.Translate(engine_, e));
    engine_.Frame(1.0 / 60);
  }

  Engine engine_;
  SdlInput input_;
  PointerRecorder* left_ = nullptr;
  PointerRecorder* right_ = nullptr;
};

TEST_F(SdlInputTest, TwoFingersAreTwoPointersWithTheirOwnDownDragAndUp) {
  // Touch positions are 0..1 from the top left; pointers are pixels from the bottom left.
  Send({Finger(SDL_FINGERDOWN, 100, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 200, 0.75f, 0.25f)});
  Send({Finger(SDL_FINGERMOTION, 100, 0.30f, 0.5f), Finger(SDL_FINGERMOTION, 200, 0.70f, 0.75f)});
  // The second finger lifts first; the first must keep pointer id 1 and go on dragging.
  Send({Finger(SDL_FINGERUP, 200, 0.70f, 0.75f)});
  Send({Finger(SDL_FINGERMOTION, 100, 0.35f, 0.5f)});
  Send({Finger(SDL_FINGERUP, 100, 0.35f, 0.5f)});

  const std::vector<Seen> left = {{"down", 1, {320, 360}}, {"drag", 1, {384, 360}}, {"drag", 1, {448, 360}},
                                  {"up", 1, {448, 360}}};
  // 0.75 of 1280 is 960, and 0.25 from the top is 0.75 from the bottom, or 540 of 720. The drag to
  // 0.70, 0.75 becomes 896, 180 in the same way.
  const std::vector<Seen> right = {{"down", 2, {960, 540}}, {"drag", 2, {896, 180}}, {"up", 2, {896, 180}}};
  EXPECT_EQ(left_->seen, left);
  EXPECT_EQ(right_->seen, right);
}

TEST_F(SdlInputTest, FreedFingerIdIsReusedAndUnknownFingersAreIgnored) {
  Send({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), Finger(SDL_FINGERUP, 7, 0.25f, 0.5f)});
  // Finger 99 never went down, so neither its motion nor its release may reach the area.
  Send({Finger(SDL_FINGERMOTION, 99, 0.3f, 0.5f), Finger(SDL_FINGERUP, 99, 0.3f, 0.5f)});
  Send({Finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f)});
  // Down and up of finger 7, then down of finger 8, which gets pointer id 1 again because the
  // first release freed it.
  ASSERT_EQ(left_->seen.size(), 3u);
  EXPECT_EQ(left_->seen[2].pointer, 1);
}

TEST_F(SdlInputTest, MouseIsPointerZeroAndDragsOnlyWhileHeld) {
  Send({Mouse(SDL_MOUSEMOTION, 100, 100), Mouse(SDL_MOUSEBUTTONDOWN, 400, 90)});
  Send({Mouse(SDL_MOUSEMOTION, 410, 90, SDL_BUTTON_LMASK)});
  Send({Mouse(SDL_MOUSEBUTTONUP, 410, 90)});
  // Window point 400, 90 doubles to 800, 180 from the top, which is y = 540 from the bottom. The
  // first motion had no button held and so leaves no drag.
  const std::vector<Seen> right = {{"down", 0, {800, 540}}, {"drag", 0, {820, 540}}, {"up", 0, {820, 540}}};
  EXPECT_EQ(right_->seen, right);
  EXPECT_TRUE(left_->seen.empty());
}

TEST_F(SdlInputTest, MouseCopiesOfTouchesAreDropped) {
  SDL_Event e = Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  // SDL can also report a touch as a mouse event, marked with this id. The point lies in the left
  // area, so letting it through would record a second press for one touch.
  e.button.which = SDL_TOUCH_MOUSEID;
  Send({e});
  EXPECT_TRUE(left_->seen.empty());
}

TEST_F(SdlInputTest, KeysAndGamepadButtonsAndAxesBySdlNames) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_LSHIFT;
  SDL_Event w = key;
  w.key.keysym.sym = SDLK_w;
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The lowest 16-bit value must come out as -1; dividing it by 32767 alone would go slightly past
  // that.
  axis.caxis.value = -32768;
  Send({key, w, pad, axis});
  const Input& in = engine_.System<Input>();
  EXPECT_TRUE(in.GetKeyDown("left shift"));
  EXPECT_TRUE(in.GetKey("w"));
  EXPECT_TRUE(in.GetButtonDown("a"));
  EXPECT_FLOAT_EQ(in.GetAxis("leftx"), -1.0f);

  SDL_Event up = w;
  up.type = SDL_KEYUP;
  SDL_Event padUp = pad;
  padUp.type = SDL_CONTROLLERBUTTONUP;
  // Left shift gets no release, so it must still count as held in this later frame.
  Send({up, padUp});
  EXPECT_TRUE(in.GetKeyUp("w"));
  EXPECT_FALSE(in.GetKey("w"));
  EXPECT_TRUE(in.GetKey("left shift"));
  EXPECT_FALSE(in.GetButton("a"));
}

}  // namespace
}  // namespace engine

#pragma once
#include <array>
#include <map>
#include <string>
#include <utility>

union SDL_Event;

namespace engine {

class Engine;
class SceneObject;
class Window;

// The developer overlay (F1): the scene hierarchy with active flags, the
// selected object's component fields through the field registry, frame and
// physics-step times. Dear ImGui is set up on first show. The browser build
// has no overlay: F1 does nothing there.
class DevOverlay {
 public:
  explicit DevOverlay(Window& window) : window_(window) {}
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  void Toggle();
  bool Visible() const { return visible_; }
  // True when the overlay took the event (the pointer or keyboard is on it).
  bool ProcessEvent(const SDL_Event& event);
  void Draw(Engine& engine);

  void RecordFrame(double seconds) {
    frameMs_[frameAt_] = static_cast<float>(seconds * 1000.0);
    frameAt_ = (frameAt_ + 1) % static_cast<int>(frameMs_.size());
  }
  // Smoothed, so the number can be read.
  void RecordPhysicsStep(double seconds) {
    physicsMs_ = physicsSteps_++ == 0 ? seconds * 1000.0 : physicsMs_ * 0.95 + seconds * 1000.0 * 0.05;
  }
  // Smoothed over the last steps.
  double PhysicsStepMs() const { return physicsMs_; }

 private:
  void DrawHierarchy(Engine& engine, SceneObject& object);
  void DrawInspector(Engine& engine);

  Window& window_;
  bool visible_ = false;
  bool ready_ = false;
  SceneObject* selected_ = nullptr;
  // Text being edited, by component and field.
  std::map<std::pair<const void*, const void*>, std::string> edits_;
  std::array<float, 120> frameMs_{};
  int frameAt_ = 0;
  double physicsMs_ = 0;
  int physicsSteps_ = 0;
};

}  // namespace engine

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Engine;
class RectTransform;
}  // namespace engine

namespace hammerhold {

class CanvasUI;
class Player;

// Plays the hero through the controls a person uses: a finger on the walk
// area, a finger on the turning stick, taps on buttons. It steers along the
// rooms' waypoints (FindPath) and never moves the hero itself. Call Steer or
// Fight once a frame, before the frame runs; the events reach the controls
// at that frame's input phase.
class Autopilot {
 public:
  explicit Autopilot(engine::Engine& engine);
  ~Autopilot();

  enum class EProgress { Walking, Arrived, Lost };

  // Walks to the object until the hero is `within` of it, or the object is
  // no longer active (a door walked through takes its room away).
  void GoTo(const engine::SceneObject& target, float within = 1.5f);
  EProgress Steer();

  // Turns to the nearest hostile unit within `range` and swings the sword at
  // it; false when there is none (the fingers are then lifted).
  bool Fight(float range);

  // Taps a shown button by its object; false if it is not shown.
  bool Tap(const engine::SceneObject& button);
  // Lifts every finger.
  void Release();

  CanvasUI* Controller() const;
  Player* Hero() const;

 private:
  struct Finger {
    int id;
    bool down = false;
    engine::Vec2 at{0, 0};
  };
  // Puts a finger on an area at a point given as a fraction of its half size.
  void Touch(Finger& finger, engine::RectTransform* area, engine::Vec2 fraction);
  void Lift(Finger& finger);
  // Walks and turns towards a point; the hero's own forward and right.
  void Head(engine::Vec3 point, bool slowNear);
  void CheckStuck(engine::Vec3 at);

  engine::Engine& engine_;
  Finger walk_{11}, turn_{12};
  engine::Ref<engine::SceneObject> target_;
  float within_ = 1.5f;
  std::vector<engine::Vec3> path_;
  engine::Vec3 lastAt_{0, 0, 0};
  float swingCooldown_ = 0;
  // Stuck detection: where the hero was when last seen making way.
  engine::Vec3 progressAt_{0, 0, 0};
  double progressTime_ = 0;
  double sidestepUntil_ = -1;
  float sidestep_ = 1;
};

}  // namespace hammerhold

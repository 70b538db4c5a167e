#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/world/Autopilot.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace hammerhold {

// The autopilot of `hammerhold --demo`: plays the whole story as a person
// would, through the Autopilot's fingers. A new game in the first slot, no
// to the first question, the three missions (the dwarves' tunnel, the
// humans' forest, the elves' hall: fetch the hammer, fight what guards it,
// give it), then the gate, yes, the war. It prints each step of the story
// as it happens. Tick it once a frame before the frame runs; it answers the
// exit code once the story has ended: 0 on victory, 1 otherwise.
class DemoPilot {
 public:
  DemoPilot(engine::Engine& engine, std::ostream& out);

  std::optional<int> Tick();

  // Told at each step as it begins, by its short name ("tunnel", "war"...),
  // e.g. to take a picture there.
  std::function<void(const std::string& step)> onStep;

  static constexpr double kGiveUp = 15 * 60;  // game seconds for the whole story

 private:
  struct Step {
    std::string name;
    std::string say;
    std::function<bool()> act;  // once a frame; true when done
  };
  void Mission(const std::string& name, const std::string& room, const std::string& door,
               const std::string& hammer, const std::string& cube, const std::string& doorBack);
  bool Give(const std::string& cube, const std::string& backOff);
  bool TapWhenShown(const char* name);
  bool GoToNamed(const char* name, float within, bool fight);
  bool InRoom(const std::string& room) const;
  engine::SceneObject* NearestRecruit(const std::string& cubeName, float* distance = nullptr) const;
  void Watch();
  void Say(const std::string& text);

  engine::Engine& engine_;
  std::ostream& out_;
  Autopilot pilot_;
  std::vector<Step> steps_;
  size_t current_ = 0;
  bool begun_ = false;
  std::string lastRoom_, lastMessage_;
  bool sawWar_ = false;
  double nextWarReport_ = 0;
  bool backingOff_ = false;
  double besideSince_ = 0;
};

}  // namespace hammerhold

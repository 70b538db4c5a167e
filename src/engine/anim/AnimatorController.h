#pragma once
// A state machine asset for the Animator. JSON, in assets/clips/<name>.controller.json:
//   {"name": "monster", "defaultState": "idle",
//    "states": [{"name": "idle", "clip": "monsterIdle", "loop": true},
//               {"name": "getHit", "clip": "monsterHit", "speed": 1,
//                "transitions": [{"exitTime": 1, "duration": 0.25, "next": "idle"}]}]}
// Exit times and durations are normalised: fractions of the source state's
// length, the same unit as Animator::CrossFade takes.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct AnimatorTransition {
  float exitTime = 1;
  float duration = 0;
  std::string next;
};

struct AnimatorStateDef {
  std::string name;
  std::string clip;
  bool loop = false;
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
 public:
  std::string name;
  std::string defaultState;
  std::vector<AnimatorStateDef> states;

  static AnimatorController FromJson(const nlohmann::json& j, const std::string& label);
  const AnimatorStateDef* Find(const std::string& state) const;
};

}  // namespace engine

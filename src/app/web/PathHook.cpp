// For the page's tests: the way the hero would walk to an object, so a test
// steers the touch controls along the rooms' waypoints wherever they stand.
#include <emscripten.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/MainLoop.h"
#include "game/world/NavGraph.h"

// "x z x z ...": the points from the hero to the active object NAME, the object
// last; "" when the hero or the object is not there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hh_path(const char* name) {
  static std::string answer;
  answer.clear();
  engine::Engine* engine = engine::RunningEngine();
  engine::SceneObject* hero = engine ? engine->Find("Hero") : nullptr;
  engine::SceneObject* goal = engine ? engine->Find(name) : nullptr;
  if (!hero || !goal) return answer.c_str();
  for (const engine::Vec3& p :
       hammerhold::FindPath(*engine, hero->GetTransform().Position(), goal->GetTransform().Position()))
    answer += std::to_string(p.x) + " " + std::to_string(p.z) + " ";
  return answer.c_str();
}

#include "game/world/Door.h"

#include <exception>
#include <string>

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"
#include "game/world/Room.h"

namespace hammerhold {

void Door::Describe(engine::TypeBuilder<Door>& t) {
  t.Field("previousRoom", &Door::previousRoom);
  t.Field("nextRoom", &Door::nextRoom);
  t.Field("positionSphere", &Door::positionSphere);
  t.Field("nextDoor", &Door::nextDoor);
  t.Field("canvasUI", &Door::canvasUI);
}

void Door::OnTriggerEnter(engine::Collider& other) {
  if (!canvasUI || !other.GameObject().GetComponent<Player>()) return;
  try {
    canvasUI->OpenDoor(*this);
  } catch (const std::exception& e) {
    // The passage itself has happened; only its save failed. Play goes on and
    // the previous file stays whole.
    engine::Log::Error(std::string("The save after passing ") + GameObject().Name() + " failed: " + e.what());
  }
}

}  // namespace hammerhold

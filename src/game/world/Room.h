#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace hammerhold {

// A room's root object; the room is known by that object's name. No
// behaviour of its own: the controller reads these when the hero enters.
class Room : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Room>& t);
  engine::Ref<engine::SceneObject> lives;  // monster placeholders for the first visit
  bool openCam2 = false;                   // use the hero's second camera here
  bool closeThunder = false;               // no storm and rain in this room
};

}  // namespace hammerhold

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace hammerhold {

class CanvasUI;
class Room;

// One side of a pair of doors; its object carries a trigger volume. Only the
// hero passes: walking in hands the passage to the controller.
class Door : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Door>& t);
  engine::Ref<Room> previousRoom;                  // the room this door stands in
  engine::Ref<Room> nextRoom;                      // the room it leads into
  engine::Ref<engine::SceneObject> positionSphere;  // arrival point in front of this door, outside its volume
  engine::Ref<Door> nextDoor;                      // the paired door in nextRoom
  engine::Ref<CanvasUI> canvasUI;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace hammerhold

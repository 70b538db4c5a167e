/*
 * Registers a room's monster placeholders, camera choice and storm switch by name.
 */
#include "game/world/Room.h"

#include "engine/core/FieldRegistry.h"

namespace hammerhold {

void Room::Describe(engine::TypeBuilder<Room>& t) {
  t.Field("lives", &Room::lives);
  t.Field("openCam2", &Room::openCam2);
  t.Field("closeThunder", &Room::closeThunder);
}

}  // namespace hammerhold

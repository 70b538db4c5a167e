/*
 * Spins the item and, on the hero's touch, tells the controller which cube is meant and shows the
 * Hand button; leaving undoes both. The controller is reached through the item's cube.
 */
#include "engine/ui/Button.h"
#include "game/world/MissionObject.h"

#include "engine/core/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "game/controller/CanvasUI.h"
#include "game/controller/ShowHide.h"
#include "game/hero/Player.h"
#include "game/world/MissionCube.h"

namespace hammerhold {

void MissionObject::Describe(engine::TypeBuilder<MissionObject>& t) { t.Field("missionCube", &MissionObject::missionCube); }

namespace {
constexpr float kSpinPerFrame = 10;  // degrees each frame, whatever the frame time

// Null when the item has no cube or the cube no controller; both trigger handlers then do nothing.
CanvasUI* Controller(const MissionObject& item) {
  MissionCube* cube = item.missionCube.Get();
  return cube ? cube->canvasUI.Get() : nullptr;
}
}  // namespace

// The speed follows the frame rate: 60 frames a second give 600 degrees.
void MissionObject::Update() { GetTransform().Rotate(engine::Vec3(0, kSpinPerFrame, 0)); }

void MissionObject::OnTriggerEnter(engine::Collider& other) {
  CanvasUI* ui = Controller(*this);
  if (!ui || !other.GameObject().GetComponent<Player>()) return;
  ui->MissionCubeInfo(missionCube.Get());
  SetActive(ui->btHand, true);
}

void MissionObject::OnTriggerExit(engine::Collider& other) {
  CanvasUI* ui = Controller(*this);
  if (!ui || !other.GameObject().GetComponent<Player>()) return;
  ui->MissionCubeInfo(nullptr);
  SetActive(ui->btHand, false);
}

}  // namespace hammerhold

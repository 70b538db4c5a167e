/*
 * Scrolls the cloud texture by setting its offset to game time multiplied by speed.
 */
#include "game/world/ScrollUV_Clouds.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/render/MeshRenderer.h"

namespace hammerhold {

void ScrollUV_Clouds::Start() {
  _myRenderer = GameObject().GetComponent<engine::MeshRenderer>();
  // Without a renderer there is nothing to scroll, so the component switches itself off.
  if (!_myRenderer) SetEnabled(false);
}

void ScrollUV_Clouds::FixedUpdate() {
  // Switching back on makes the offset jump: stopped at 10 s and resumed at 14 s, it goes from 2.5
  // to 3.5 at the default speed.
  if (!scroll || !_myRenderer) return;
  const auto t = static_cast<float>(GetEngine().time.Elapsed());
  _myRenderer->textureOffset = {t * horizontalScrollSpeed, t * verticalScrollSpeed};
}

void ScrollUV_Clouds::Describe(engine::TypeBuilder<ScrollUV_Clouds>& t) {
  t.Field("horizontalScrollSpeed", &ScrollUV_Clouds::horizontalScrollSpeed)
      .Field("verticalScrollSpeed", &ScrollUV_Clouds::verticalScrollSpeed)
      .Field("scroll", &ScrollUV_Clouds::scroll);
  t.Method("DoActivateTrigger", &ScrollUV_Clouds::DoActivateTrigger);
}

}  // namespace hammerhold

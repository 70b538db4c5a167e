/*
 * Registers the ambient, fog and shadow fields by name and member pointer in one chained call;
 * kShadowDistance is a static constant and only supplies a default, so it isn't registered.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/FieldRegistry.h"

namespace engine {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
  t.Field("ambientColor", &RenderSettings::ambientColor)
      .Field("ambientGround", &RenderSettings::ambientGround)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd)
      .Field("shadows", &RenderSettings::shadows)
      .Field("shadowDistance", &RenderSettings::shadowDistance);
}

}  // namespace engine

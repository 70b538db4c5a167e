#include "engine/render/RenderSettings.h"

#include "engine/core/FieldRegistry.h"

namespace engine {

HH_REGISTER_COMPONENT(RenderSettings) {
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

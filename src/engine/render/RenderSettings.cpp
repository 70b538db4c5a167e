#include "engine/render/RenderSettings.h"

#include "engine/core/FieldRegistry.h"

namespace engine {

HH_REGISTER_COMPONENT(RenderSettings) {
  t.Field("ambientColor", &RenderSettings::ambientColor)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd);
}

}  // namespace engine

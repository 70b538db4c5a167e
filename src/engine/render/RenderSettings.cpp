#include "engine/render/RenderSettings.h"

#include "engine/core/FieldRegistry.h"

namespace engine {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
  t.Field("ambientColor", &RenderSettings::ambientColor)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd);
}

}  // namespace engine

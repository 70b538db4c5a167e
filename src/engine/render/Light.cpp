#include "engine/render/Light.h"

#include "engine/core/FieldRegistry.h"

namespace engine {

HH_REGISTER_COMPONENT(Light) { t.Field("color", &Light::color).Field("intensity", &Light::intensity); }

}  // namespace engine

/*
 * Binds the names "color" and "intensity" to the members of Light.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldRegistry.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& t) { t.Field("color", &Light::color).Field("intensity", &Light::intensity); }

}  // namespace engine

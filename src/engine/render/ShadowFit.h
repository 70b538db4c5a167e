#pragma once
#include "engine/core/Math.h"

namespace engine {

// The sun's view-projection for one shadow map: an orthographic box around
// the sphere that holds the camera's view out to `distance`, reaching back
// towards the sun by `reach` for casters outside the view. Its centre moves
// in whole texels of a map `mapSize` wide, so edges do not crawl as the
// camera moves.
Mat4 FitShadow(const Mat4& cameraView, const Mat4& cameraProjection, Vec3 lightDirection, float distance,
               float reach, int mapSize);

}  // namespace engine

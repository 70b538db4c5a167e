/*
 * Registers the camera's fields by name and builds its view and projection matrices from the
 * object's transform and those fields.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraSight.h"

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("depth", &Camera::depth)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("sky", &Camera::sky)
      .Field("clearColor", &Camera::clearColor)
      .Field("skyTop", &Camera::skyTop)
      .Field("skyHorizon", &Camera::skyHorizon)
      .Field("clearDepthOnly", &Camera::clearDepthOnly);
}

void Camera::Start() { GetEngine().System<CameraSight>(); }

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Scale is not part of a view.
  const Vec3 eye = t.Position();
  // lookAt wants a target point, not a direction, hence eye plus forward. The left-handed form
  // maps forward to +Z.
  return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // NO keeps clip z between -w and w, the range Frustum takes its planes from.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

}  // namespace engine

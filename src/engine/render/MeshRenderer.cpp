/*
 * Binds field names to the members of MeshRenderer; the mesh field's type has its own FieldCodec,
 * which reads a mesh by its name.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldRegistry.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("textureScale", &MeshRenderer::textureScale)
      .Field("textureOffset", &MeshRenderer::textureOffset)
      .Field("emission", &MeshRenderer::emission)
      .Field("worldUv", &MeshRenderer::worldUv);
}

}  // namespace engine

#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a built-in mesh with its object's world transform. The material is
// the colour times the named texture (none: plain colour), the texture
// scrolled by textureOffset in uv units, plus emission that ignores light.
// With worldUv the texture is laid by world position instead (textureScale
// repeats per metre), so walls and floors of any size tile alike.
// Renderers sharing mesh and texture are drawn as one instanced batch.
class MeshRenderer : public Component {
 public:
  // Every member has its initializer. A constructor of its own spares
  // value-initialization's zeroing of the whole renderer first, a slow
  // string store that clones pay for most of their components.
  MeshRenderer() {}
  static void Describe(TypeBuilder<MeshRenderer>& t);
  EMesh mesh = EMesh::Box;
  Color color{1, 1, 1, 1};
  std::string texture;
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  Vec3 emission{0, 0, 0};
  bool worldUv = false;
};

}  // namespace engine

#pragma once
#include <map>
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

// Textures by name. The cloud, ground and surface textures
// (SurfaceTextures.h) are generated on first use; others are added by the game or the UI (the font atlas). A texture
// that changes gets a new version, so renderers upload it again.
class TextureLibrary {
 public:
  struct Entry {
    Bitmap image;
    int version = 0;
  };

  // nullptr for an unknown name.
  const Entry* Find(const std::string& name);
  void Set(const std::string& name, Bitmap image);

 private:
  std::map<std::string, Entry> entries_;
};

// Tileable procedural noise.
Bitmap GenerateCloudTexture(int size, int seed = 7);
Bitmap GenerateGroundTexture(int size, int seed = 11);

}  // namespace engine

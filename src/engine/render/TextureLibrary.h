#pragma once
#include <map>
#include <string>

#include "engine/render/Image.h"

namespace engine {

// Textures by name. The cloud and ground textures are generated on first
// use; others are added by the game or the UI (the font atlas). A texture
// that changes gets a new version, so renderers upload it again.
class TextureLibrary {
 public:
  struct Entry {
    Image image;
    int version = 0;
  };

  // nullptr for an unknown name.
  const Entry* Find(const std::string& name);
  void Set(const std::string& name, Image image);

 private:
  std::map<std::string, Entry> entries_;
};

// Tileable procedural noise.
Image GenerateCloudTexture(int size, int seed = 7);
Image GenerateGroundTexture(int size, int seed = 11);

}  // namespace engine

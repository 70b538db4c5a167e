#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A rectangle filled with `color`, multiplied by the named texture when one
// is set (the renderer resolves the name; empty means plain colour).
class Image : public Graphic {
 public:
  static void Describe(TypeBuilder<Image>& t);
  std::string texture;
};

}  // namespace engine

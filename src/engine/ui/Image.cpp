/*
 * Registers the image's texture field after the fields shared by graphics.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::Describe(TypeBuilder<Image>& t) {
  Graphic::DescribeGraphic(t);
  t.Field("texture", &Image::texture);
}

}  // namespace engine

#include "engine/ui/Image.h"

namespace engine {

HH_REGISTER_COMPONENT(Image) {
  Graphic::DescribeGraphic(t);
  t.Field("texture", &Image::texture);
}

}  // namespace engine

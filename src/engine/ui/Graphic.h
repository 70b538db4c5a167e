#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// Something drawn in a RectTransform of the same object: an Image or a Text.
// With raycastTarget it also takes pointer hits (see EventSystem).
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Null when the object has no RectTransform; such a graphic is not drawn.
  RectTransform* GetRectTransform() const;

  // The shared fields, for the registration of each derived type.
  template <class T>
  static void DescribeGraphic(TypeBuilder<T>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
  }
};

}  // namespace engine

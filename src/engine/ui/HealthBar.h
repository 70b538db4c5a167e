#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace engine {

// A bar whose fill image shows current / maximum. The fill is laid out from
// the bar's left edge: UpdateBar sets its horizontal anchors to 0 and the
// fraction with no extra width, and leaves its vertical layout alone.
class HealthBar : public Component {
 public:
  static void Describe(TypeBuilder<HealthBar>& t);
  Ref<Image> imgFill;
  // What the last UpdateBar was given; fields, so that tools can read them.
  float current = 0;
  float maximum = 0;

  // The fraction is clamped to 0..1; a maximum of 0 or less, or values that
  // are not numbers, show an empty bar. Throws std::logic_error when the
  // fill image or its RectTransform is missing (a broken scene); the values
  // are kept anyway.
  void UpdateBar(float current, float maximum);

  float Current() const { return current; }
  float Maximum() const { return maximum; }
  float Fraction() const { return fraction_; }

 private:
  float fraction_ = 1;  // a bar never updated shows its fill as laid out: full
};

}  // namespace engine

/*
 * Stores the values given, turns them into a fraction and stretches the fill by its horizontal
 * anchors, so 30 of 120 puts the right anchor at 0.25.
 */
#include "engine/ui/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/FieldRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HealthBar::Describe(TypeBuilder<HealthBar>& t) {
  t.Field("imgFill", &HealthBar::imgFill).Field("current", &HealthBar::current).Field("maximum", &HealthBar::maximum);
}

void HealthBar::UpdateBar(float current, float maximum) {
  this->current = current;
  this->maximum = maximum;
  const float ratio = maximum > 0 ? current / maximum : 0;
  // The finite test comes before the clamp because std::clamp would pass a NaN through; an
  // infinite ratio also becomes 0.
  fraction_ = std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 1.0f) : 0;
  if (!imgFill) throw std::logic_error("HealthBar on '" + GameObject().Name() + "' has no fill image");
  RectTransform* fill = imgFill->GetRectTransform();
  if (!fill) throw std::logic_error("HealthBar on '" + GameObject().Name() + "': its fill image has no RectTransform");
  fill->anchorMin.x = 0;
  fill->anchorMax.x = fraction_;
  fill->sizeDelta.x = 0;
  fill->anchoredPosition.x = 0;
}

}  // namespace engine

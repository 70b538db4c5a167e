/*
 * Looks the RectTransform up on the graphic's own object at each call, keeping no pointer.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return GameObject().GetComponent<RectTransform>(); }

}  // namespace engine

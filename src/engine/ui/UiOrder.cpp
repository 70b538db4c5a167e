/*
 * Lists UI objects by collecting the canvases with no canvas above them, sorting those and walking
 * each tree depth first. A nested canvas is reached through its ancestor's tree, so its own
 * sortingOrder plays no part.
 */
#include "engine/ui/UiOrder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

bool HasCanvasAbove(const SceneObject& o) {
  for (const SceneObject* p = o.Parent(); p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return true;
  return false;
}

void Walk(SceneObject& o, std::vector<SceneObject*>& out) {
  // Returning before the children hides the whole subtree of an inactive object.
  if (!o.ActiveSelf()) return;
  out.push_back(&o);
  for (SceneObject* child : o.Children()) Walk(*child, out);
}

}  // namespace

std::vector<SceneObject*> UiObjectsInDrawOrder(const Engine& engine) {
  std::vector<Canvas*> roots;
  for (Canvas* c : engine.FindComponents<Canvas>())
    if (!HasCanvasAbove(c->GameObject())) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<SceneObject*> out;
  for (Canvas* c : roots) Walk(c->GameObject(), out);
  return out;
}

}  // namespace engine

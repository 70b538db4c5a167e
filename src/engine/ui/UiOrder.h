#pragma once
#include <vector>

namespace engine {

class Engine;
class SceneObject;

// Every object shown on a canvas, in drawing order: canvases by ascending
// sortingOrder (ties in creation order), each canvas's tree parent first and
// children in their order, so later siblings draw on top of earlier ones.
// Only active objects under active, enabled canvases.
std::vector<SceneObject*> UiObjectsInDrawOrder(const Engine& engine);

}  // namespace engine

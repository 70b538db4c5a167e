/*
 * Loads a small UI scene from JSON text, checks the fields and references of its components, then
 * clones the canvas and checks the copy. One lambda runs on both roots, so the clone is held to
 * exactly what the loader is held to. A last change through the copied health bar shows that the
 * two trees are independent.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HealthBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// "@fill" refers to an object by its id, here one that comes later in the list, and has to end up
// as the Image on that object. The fill's anchors run from 0 to 1 with no size delta, so it spans
// the whole bar until UpdateBar moves anchorMax.
constexpr const char* kScene = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [
    {"type": "Canvas", "referenceResolution": [800, 600], "matchWidthOrHeight": 1, "sortingOrder": 2},
    {"type": "RectTransform"}]},
  {"id": "bar", "name": "playerHealthBar", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
     "anchoredPosition": [10, -10], "sizeDelta": [200, 20]},
    {"type": "HealthBar", "imgFill": "@fill"}]},
  {"id": "fill", "name": "Fill", "parent": "bar", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image", "color": [1, 0, 0, 1], "texture": "bar", "raycastTarget": false}]},
  {"id": "ok", "name": "btOK", "parent": "canvas", "components": [
    {"type": "RectTransform"}, {"type": "Button", "interactable": false}]},
  {"id": "label", "name": "lblOK", "parent": "ok", "components": [
    {"type": "RectTransform"},
    {"type": "Text", "text": "TAMAM", "fontSize": 30, "alignment": 4, "wrap": false, "lineSpacing": 1.5,
     "color": [0, 0, 1, 1]}]}
]})";

TEST(UiScene, ComponentsLoadFromScenesAndCopyWithInstantiate) {
  Engine engine;
  engine.Adopt(SceneLoader::LoadText(kScene, "ui scene"));
  SceneObject* canvasObject = engine.Find("Canvas");
  ASSERT_NE(canvasObject, nullptr);

  // Paths are looked up from the given root, which lets the lambda serve original and copy alike.
  // A failed ASSERT returns from the lambda only; the test itself goes on.
  auto check = [](const SceneObject& root) {
    const auto* canvas = root.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->referenceResolution, Vec2(800, 600));
    EXPECT_EQ(canvas->matchWidthOrHeight, 1);
    EXPECT_EQ(canvas->sortingOrder, 2);
    const SceneObject* bar = root.FindChild("playerHealthBar");
    const SceneObject* fill = root.FindChild("playerHealthBar/Fill");
    ASSERT_TRUE(bar && fill);
    EXPECT_EQ(bar->GetComponent<RectTransform>()->anchoredPosition, Vec2(10, -10));
    // Compares addresses, so on the copy this fails if imgFill still points at the original's
    // image.
    EXPECT_EQ(bar->GetComponent<HealthBar>()->imgFill.Get(), fill->GetComponent<Image>());
    EXPECT_EQ(fill->GetComponent<Image>()->texture, "bar");
    EXPECT_FALSE(fill->GetComponent<Image>()->raycastTarget);
    EXPECT_FALSE(root.FindChild("btOK")->GetComponent<Button>()->interactable);
    const auto* label = root.FindChild("btOK/lblOK")->GetComponent<Text>();
    EXPECT_EQ(label->text, "TAMAM");
    EXPECT_EQ(label->fontSize, 30);
    EXPECT_EQ(label->alignment, ETextAnchor::MiddleCenter);
    EXPECT_FALSE(label->wrap);
    EXPECT_EQ(label->lineSpacing, 1.5f);
    EXPECT_EQ(label->color, Color(0, 0, 1, 1));
  };
  check(*canvasObject);
  SceneObject& copy = engine.Instantiate(*canvasObject);
  check(copy);

  // The copy's bar drives its own fill, not the original's.
  copy.FindChild("playerHealthBar")->GetComponent<HealthBar>()->UpdateBar(25, 100);
  // 25 of 100 becomes 0.25 on the fill's right anchor, while the original keeps the 1 it was
  // loaded with.
  EXPECT_EQ(copy.FindChild("playerHealthBar/Fill")->GetComponent<RectTransform>()->anchorMax.x, 0.25f);
  EXPECT_EQ(canvasObject->FindChild("playerHealthBar/Fill")->GetComponent<RectTransform>()->anchorMax.x, 1.0f);
}

}  // namespace
}  // namespace engine::test

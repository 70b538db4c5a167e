// libFuzzer target: any text read as a scene, a clip or an animator
// controller must load or be refused with that loader's own error, nothing
// else. Prefab instances in it load the shipped prefabs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/JsonText.h"
#include "engine/core/SceneLoader.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hammerhold::RegisterTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    SceneLoader::LoadText(text, "fuzz.json");
  } catch (const SceneError&) {
  }
  try {
    AnimationClip::FromJson(ParseJson<AnimationAssetError>(text, "fuzz.json"), "fuzz.json");
  } catch (const AnimationAssetError&) {
  }
  try {
    AnimatorController::FromJson(ParseJson<AnimationAssetError>(text, "fuzz.json"), "fuzz.json");
  } catch (const AnimationAssetError&) {
  }
  return 0;
}

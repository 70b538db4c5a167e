// The controller's bow and sword buttons.
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"

namespace hammerhold {
namespace {
constexpr float kHandEffectLifetime = 3;
}

// The hand effect shows on every press, also when the hero refuses the shot.
void CanvasUI::OnClickArrow() {
  Player* hero = player.Get();
  if (!hero) return;
  hero->Fire();
  if (listHandEffects.empty()) return;
  std::uniform_int_distribution<size_t> pick(0, listHandEffects.size() - 1);
  engine::SceneObject* effectTemplate = listHandEffects[pick(random)].Get();
  engine::SceneObject* hand = hero->leftHand.Get();
  if (!effectTemplate || !hand) return;
  engine::Engine& engine = GetEngine();
  engine::SceneObject& effect = engine.Instantiate(*effectTemplate);
  effect.GetTransform().SetPosition(hand->GetTransform().Position());
  effect.SetParent(hand, true);
  engine.Destroy(&effect, kHandEffectLifetime);
}

void CanvasUI::OnClickSowrd() {
  if (Player* hero = player.Get()) hero->Attack();
  engine::Log::Info("Sword");
}

}  // namespace hammerhold

/*
 * Takes the loading word from a table that lives only as long as Start, then leaves the scene
 * change to a routine.
 */
#include "game/ui/FirstCanvas.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "game/ui/LanguageManager.h"

namespace hammerhold {
namespace {

constexpr int kMainSceneIndex = 1;

void LogElapsed(const engine::Engine& engine) {
  engine::Log::Info("Zaman: " + engine::ShortestFloatText(static_cast<float>(engine.time.Elapsed())));
}

}  // namespace

void FirstCanvas::Start() {
  auto words = LanguageManager::CreateLocal();
  lblLoading->text = words->Loading + "...";
  StartRoutine(LoadMain());
}

// The load is requested only after the wait; the elapsed time is logged before and after it.
engine::Routine FirstCanvas::LoadMain() {
  LogElapsed(GetEngine());
  co_await engine::WaitForSeconds(3.0f);
  LogElapsed(GetEngine());
  GetEngine().LoadSceneAsync(kMainSceneIndex);
}

void FirstCanvas::Describe(engine::TypeBuilder<FirstCanvas>& t) { t.Field("lblLoading", &FirstCanvas::lblLoading); }

}  // namespace hammerhold

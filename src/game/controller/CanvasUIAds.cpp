// Where the game asks for an interstitial advertisement.
#include "engine/core/Log.h"
#include "game/controller/CanvasUI.h"

namespace hammerhold {

// The frequency cap decides whether one is shown; until the ad controller
// is in the scene the occasion is only logged.
void CanvasUI::ShowIntersitial(const std::string& key, int maxCount) {
  engine::Log::Info("interstitial occasion '" + key + "' (at most " + std::to_string(maxCount) + ")");
}

}  // namespace hammerhold

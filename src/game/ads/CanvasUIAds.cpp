// The controller's side of advertising: the interstitial cap and its counts file.
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdsScript.h"
#include "game/ads/InterstitialCap.h"
#include "game/controller/CanvasUI.h"
#include "game/data/AdsData.h"
#include "game/data/SaveFiles.h"

namespace hammerhold {

void CanvasUI::ShowIntersitial(const std::string& key, int maxCount) {
  const bool ask = CountOccasion(*adsData, key, maxCount);
  // A count that cannot be written must not undo the click that made it: the
  // count stays in memory and the next write catches the file up.
  try {
    SaveAds(*adsData);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Cannot write the ad counters: ") + e.what());
  }
  if (ask && adsScript) adsScript->ShowInterstial();
}

void CanvasUI::SaveAds(const AdsData& ads) {
  if (!saveFiles) saveFiles = std::make_unique<SaveFiles>(GetEngine().Settings().dataFolder);
  saveFiles->SaveAds(ads);
}

void CanvasUI::LoadAds() {
  if (!saveFiles) saveFiles = std::make_unique<SaveFiles>(GetEngine().Settings().dataFolder);
  saveFiles->LoadAds(*adsData);
}

void CanvasUI::RestoreAds() {
  // The counts go on across launches, so "every second return" means what it says.
  try {
    LoadAds();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Cannot load the ad counters, counting from zero: ") + e.what());
    adsData = std::make_unique<AdsData>();
    try {
      SaveAds(*adsData);
    } catch (const std::exception& w) {
      engine::Log::Error(std::string("Cannot replace the ad counters: ") + w.what());
    }
  }
}

}  // namespace hammerhold

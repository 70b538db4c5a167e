#pragma once
#include <filesystem>
#include <memory>

#include "game/data/AdsData.h"
#include "game/data/FileSink.h"
#include "game/data/GameData.h"

namespace hammerhold {

// The save file and the ad-counter file in the data folder, for the game
// controller's Save, Load, SaveAds and LoadAds.
class SaveFiles {
 public:
  explicit SaveFiles(std::filesystem::path dataFolder, std::shared_ptr<FileSink> sink = std::make_shared<FileSink>());

  // Writes the whole root; failures propagate and the previous file stays whole.
  void Save(const GameData& gameData);
  // Replaces gameData with the file's root if the file exists. Every failure
  // is caught and logged as an error, leaving gameData as it was.
  void Load(GameData& gameData);
  void SaveAds(const AdsData& adsData);
  // Like Load for the ads file, but a failure goes to the caller.
  void LoadAds(AdsData& adsData);

  std::filesystem::path SavePath() const { return dataFolder_ / "edxy.dat"; }
  std::filesystem::path AdsPath() const { return dataFolder_ / "ads.dat"; }
  // Where a save file that could not be read is kept before the next save.
  std::filesystem::path UnreadablePath() const { return dataFolder_ / "edxy.dat.unreadable"; }

 private:
  std::filesystem::path dataFolder_;
  std::shared_ptr<FileSink> sink_;
  bool saveUnreadable_ = false;
};

}  // namespace hammerhold

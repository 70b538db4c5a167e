#include "game/data/SaveFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/SaveFormat.h"

namespace hammerhold {
namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::system_error(errno, std::generic_category(), "cannot read " + path.string());
  return bytes;
}

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

}  // namespace

SaveFiles::SaveFiles(std::filesystem::path dataFolder, std::shared_ptr<FileSink> sink)
    : dataFolder_(std::move(dataFolder)), sink_(std::move(sink)) {}

void SaveFiles::Save(const GameData& gameData) {
  const std::string bytes = EncodeSave(gameData);
  std::error_code ec;
  if (saveUnreadable_ && std::filesystem::exists(SavePath(), ec)) {
    // Keep what could not be read rather than destroy it with this save.
    std::filesystem::rename(SavePath(), UnreadablePath());
    engine::Log::Warning("The save file could not be read; kept it as " + UnreadablePath().string());
  }
  saveUnreadable_ = false;
  sink_->Replace(SavePath(), Bytes(bytes));
}

void SaveFiles::Load(GameData& gameData) {
  const auto path = SavePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  try {
    GameData read = DecodeGameData(ReadAll(path));
    gameData = std::move(read);
    if (gameData.dicSlot) {
      for (auto& slot : *gameData.dicSlot) {
        if (!slot.value.dicMissionCubeData) slot.value.dicMissionCubeData.emplace();
      }
    }
  } catch (const std::exception& e) {
    saveUnreadable_ = true;
    engine::Log::Error(std::string("Cannot load ") + path.string() + ": " + e.what());
  }
}

void SaveFiles::SaveAds(const AdsData& adsData) { sink_->Replace(AdsPath(), Bytes(EncodeSave(adsData))); }

void SaveFiles::LoadAds(AdsData& adsData) {
  const auto path = AdsPath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  AdsData read = DecodeAdsData(ReadAll(path));
  if (!read.dicAds) read.dicAds.emplace();
  adsData = std::move(read);
}

}  // namespace hammerhold

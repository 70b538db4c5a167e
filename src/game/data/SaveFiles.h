#pragma once
#include <filesystem>
#include "game/data/GameData.h"
namespace hammerhold {
class SaveFiles {
 public:
  explicit SaveFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void Save(const GameData&) {}
  void Load(GameData&) {}
 private:
  std::filesystem::path folder_;
};
}

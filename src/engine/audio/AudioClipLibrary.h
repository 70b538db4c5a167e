#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Sounds by name: those added here, else <folder>/<name>.wav from the
// folders added here and then the asset folder's sounds/, else the game's
// generated sounds (GenerateSound); each read or made once, when first asked
// for, so an engine that never plays them never pays for them.
class AudioClipLibrary {
 public:
  void AddFolder(std::filesystem::path folder) { folders_.push_back(std::move(folder)); }
  // A later Add of the same name replaces the earlier one.
  void Add(AudioClip clip);
  // Throws AudioAssetError when the sound is missing or cannot be decoded.
  std::shared_ptr<const AudioClip> Get(const std::string& name);

 private:
  std::vector<std::filesystem::path> folders_;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace engine

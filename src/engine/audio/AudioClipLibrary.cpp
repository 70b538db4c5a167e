/*
 * Finds a sound in the cache, a WAV file or the generated sounds, in that order, and caches what
 * it had to load or make.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/audio/GeneratedSounds.h"
#include "engine/core/Platform.h"

namespace engine {

void AudioClipLibrary::Add(AudioClip clip) {
  auto name = clip.Name();
  clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Get(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::vector<std::filesystem::path> search = folders_;
  search.push_back(AssetFolder() / "sounds");
  // A file that cannot be decoded throws instead of falling through to a generated sound. The
  // right side of the assignment runs first, so no empty entry is left behind.
  if (auto file = FindAssetFile(search, name + ".wav"))
    return clips_[name] = std::make_shared<const AudioClip>(AudioClip::FromWavFile(*file));
  if (auto made = GenerateSound(name)) return clips_[name] = std::make_shared<const AudioClip>(std::move(*made));
  throw AudioAssetError("no sound named '" + name + "'");
}

}  // namespace engine

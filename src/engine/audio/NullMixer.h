#pragma once
#include <map>

#include "engine/audio/Mixer.h"

namespace engine {

// Keeps every voice's time without a device: headless runs and tests.
class NullMixer final : public Mixer {
 public:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    double position = 0;
  };

  VoiceId Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Advance(double seconds) override;
  bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
  double Position(VoiceId voice) const override;

  // Null once the voice is over.
  const Voice* Find(VoiceId voice) const;

 private:
  std::map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint64_t;

// The sound output as the audio system sees it: voices started, changed and
// stopped, and moved on by the game time that passes. What a voice reports
// (playing, position) is in game time, so it is the same with a device or
// without one; a device backend also pulls the voices' samples from here.
class Mixer {
 public:
  virtual ~Mixer() = default;
  // Plays the clip from its start; ids are never reused.
  virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  // Game seconds since the last call; a one-shot that reaches its end is over.
  virtual void Advance(double seconds) = 0;
  // The time scale: a device plays its voices this much faster than real
  // time, so they keep to game time, and holds them, silent, at 0. Without a
  // device Advance alone keeps the time.
  virtual void SetSpeed(double) {}
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Seconds into the clip; 0 for a voice that is over.
  virtual double Position(VoiceId voice) const = 0;
};

}  // namespace engine

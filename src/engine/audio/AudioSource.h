#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// A sound on a scene object. It plays in game time (see AudioSystem): at
// time scale 0 it holds its place and goes on when the game does.
// Deactivating the object or disabling the source stops it; with
// playOnAwake it starts again, from the beginning, when it is active again.
class AudioSource final : public Component {
 public:
  static void Describe(TypeBuilder<AudioSource>& t);
  // Editor fields.
  std::string clip;  // sound name in the audio library; read at the first Play
  float volume = 1;  // 0 to 1; a change reaches a playing sound within a frame
  bool loop = false;
  bool playOnAwake = true;

  void Start() override;
  void OnDestroy() override;

  // From the beginning, also when already playing. A source that is not
  // active and enabled, or has no sound, does not play (with a warning).
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds into the sound.
  double Time() const;
  // A sound made in code instead of the named one.
  void SetClip(std::shared_ptr<const AudioClip> sound);

  // Called by the AudioSystem every frame.
  void Sync();

 private:
  AudioSystem& System() const;
  bool Resolve();

  std::shared_ptr<const AudioClip> sound_;
  VoiceId voice_ = 0;
  float sentVolume_ = 1;
  bool sentLoop_ = false;
  bool registered_ = false;
  bool wasActive_ = false;
};

}  // namespace engine

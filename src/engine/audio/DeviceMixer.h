#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <span>

#include "engine/audio/Mixer.h"
#include "engine/audio/NullMixer.h"

namespace engine {

// The mixer behind a sound device. The main thread controls the voices
// through the Mixer calls; the device's own thread pulls the sum of the
// voices with Mix. What a voice reports (playing, position) is kept in game
// time exactly as the NullMixer keeps it; the samples are played at the
// time scale's speed, each clip resampled to the device rate, and held,
// silent, while the game is paused. Volume changes, stops and pauses fade
// over a few milliseconds instead of clicking.
class DeviceMixer final : public Mixer {
 public:
  // The device's frames per second and channels per frame.
  DeviceMixer(int sampleRate, int channels);

  VoiceId Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Advance(double seconds) override;
  void SetSpeed(double speed) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;

  // Fills `out`, interleaved frames of Channels() samples in [-1, 1], with
  // what plays next. Any thread; usually the device's.
  void Mix(std::span<float> out);

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float gain = 0;  // what is heard now, moving towards volume
    bool loop = false;
    bool stopping = false;
    double cursor = 0;  // in the clip's frames
    std::optional<double> overFor;  // game seconds since the game finished it
  };

  // False once the voice has nothing more to play.
  bool MixVoice(Voice& voice, std::span<float> out, double speed, bool paused) const;

  const int sampleRate_;
  const int channels_;
  const float fadeStep_;  // gain change per device frame
  mutable std::mutex mutex_;
  NullMixer clock_;  // the game-time side
  std::map<VoiceId, Voice> voices_;
  double speed_ = 1;
  double heardSpeed_ = 1;  // the last speed above 0, for the fade into a pause
};

}  // namespace engine

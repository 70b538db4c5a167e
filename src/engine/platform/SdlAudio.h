#pragma once
#include <SDL2/SDL.h>

#include <memory>

#include "engine/audio/DeviceMixer.h"

namespace engine {

// The SDL sound device, pulling a DeviceMixer's frames on SDL's audio
// thread. The device closes before the mixer goes, so the callback never
// outlives what it reads.
class SdlAudio final : public Mixer {
 public:
  // Opens the default device (SDL_AUDIODRIVER picks the driver); throws
  // std::runtime_error when there is none.
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  VoiceId Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override {
    return mixer_->Start(std::move(clip), volume, loop);
  }
  void Stop(VoiceId voice) override { mixer_->Stop(voice); }
  void SetVolume(VoiceId voice, float volume) override { mixer_->SetVolume(voice, volume); }
  void SetLoop(VoiceId voice, bool loop) override { mixer_->SetLoop(voice, loop); }
  void Advance(double seconds) override { mixer_->Advance(seconds); }
  void SetSpeed(double speed) override { mixer_->SetSpeed(speed); }
  bool IsPlaying(VoiceId voice) const override { return mixer_->IsPlaying(voice); }
  double Position(VoiceId voice) const override { return mixer_->Position(voice); }

  int SampleRate() const { return mixer_->SampleRate(); }
  int Channels() const { return mixer_->Channels(); }

 private:
  static void Pull(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<DeviceMixer> mixer_;
};

}  // namespace engine

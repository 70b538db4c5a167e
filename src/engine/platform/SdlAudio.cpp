#include "engine/platform/SdlAudio.h"

#include <span>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    throw std::runtime_error(std::string("cannot start SDL audio: ") + SDL_GetError());
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 21 ms a block
  want.callback = &SdlAudio::Pull;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The device's own rate saves SDL a second resampling; SDL converts the format and channels.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("cannot open a sound device: " + error);
  }
  // The device opens paused: the callback cannot run before the mixer exists.
  mixer_ = std::make_unique<DeviceMixer>(have.freq, have.channels);
  SDL_PauseAudioDevice(device_, 0);
  Log::Info("sound on SDL driver " + std::string(SDL_GetCurrentAudioDriver()) + " at " + std::to_string(have.freq) +
            " Hz");
}

SdlAudio::~SdlAudio() {
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Pull(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->mixer_->Mix(std::span<float>(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)));
}

}  // namespace engine

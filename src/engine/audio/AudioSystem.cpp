/*
 * Holds the mixer and drives the registered sources once a frame. Time advances before Sync, so a
 * sound started there stays at position 0 until the next frame.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem() : mixer_(std::make_unique<NullMixer>()) {}

void AudioSystem::SetMixer(std::unique_ptr<Mixer> mixer) {
  // Stopped before the swap, since voice ids mean nothing to the new mixer.
  for (auto& s : sources_)
    if (s) s->Stop();
  mixer_ = std::move(mixer);
}

void AudioSystem::Add(AudioSource& source) { sources_.emplace_back(source); }

void AudioSystem::ProcessInput(Engine& engine) {
  mixer_->SetSpeed(engine.time.TimeScale());
  mixer_->Advance(engine.time.DeltaTime());
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  for (size_t i = 0; i < sources_.size(); ++i)
    if (AudioSource* s = sources_[i].Get()) s->Sync();
}

}  // namespace engine

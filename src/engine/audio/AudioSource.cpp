/*
 * Turns a component's fields into mixer calls. Start registers the source with the AudioSystem
 * once, and the system then calls Sync each frame to pass on changes of activity, volume and loop.
 * Play and Stop manage voice_, where 0 means no voice; a one-shot that has run out keeps its old
 * id there until the next Stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
}

AudioSystem& AudioSource::System() const { return GetEngine().System<AudioSystem>(); }

void AudioSource::Start() {
  if (!registered_) System().Add(*this);
  registered_ = true;
  // Set so that the next Sync sees no change from inactive to active and does not start the sound
  // a second time.
  wasActive_ = true;
  if (playOnAwake) Play();
}

void AudioSource::OnDestroy() { Stop(); }

bool AudioSource::Resolve() {
  // A sound once found is kept, so a later change to clip has no effect until SetClip(nullptr)
  // empties sound_.
  if (sound_) return true;
  try {
    sound_ = System().Library().Get(clip);
  } catch (const AudioAssetError& e) {
    Log::Warning("AudioSource on '" + GameObject().Name() + "': " + e.what());
  }
  return sound_ != nullptr;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + GameObject().Name() + "' cannot play while inactive or disabled");
    return;
  }
  if (!Resolve()) return;
  Stop();
  voice_ = System().GetMixer().Start(sound_, volume, loop);
  sentVolume_ = volume;
  sentLoop_ = loop;
}

void AudioSource::Stop() {
  if (voice_) System().GetMixer().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const { return voice_ && IsActiveAndEnabled() && System().GetMixer().IsPlaying(voice_); }

double AudioSource::Time() const { return voice_ ? System().GetMixer().Position(voice_) : 0; }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> sound) {
  Stop();
  sound_ = std::move(sound);
}

void AudioSource::Sync() {
  const bool active = IsActiveAndEnabled();
  if (!active && wasActive_) Stop();
  if (active && !wasActive_ && playOnAwake) Play();
  wasActive_ = active;
  if (!voice_) return;
  Mixer& mixer = System().GetMixer();
  if (volume != sentVolume_) mixer.SetVolume(voice_, sentVolume_ = volume);
  if (loop != sentLoop_) mixer.SetLoop(voice_, sentLoop_ = loop);
}

}  // namespace engine

/*
 * Tracks voices by adding game time to their positions; a voice is playing exactly as long as it
 * is in voices_.
 */
#include "engine/audio/NullMixer.h"

#include <cmath>

namespace engine {

VoiceId NullMixer::Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // An id is used up even for a null or empty clip, and the count starts at 1, which leaves 0 free
  // to mean no voice.
  const VoiceId id = nextId_++;
  // An empty clip is over before it starts.
  if (clip && clip->Frames() > 0) voices_[id] = Voice{std::move(clip), volume, loop, 0};
  return id;
}

void NullMixer::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullMixer::SetLoop(VoiceId voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void NullMixer::Advance(double seconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const double length = v.clip->Length();
    v.position += seconds;
    if (v.loop) {
      // Keeps the overshoot: a 2 s loop at 1.9 s advanced by 0.3 s lands on 0.2 s.
      v.position = std::fmod(v.position, length);
    } else if (v.position >= length) {
      it = voices_.erase(it);
      continue;
    }
    ++it;
  }
}

double NullMixer::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : 0;
}

const NullMixer::Voice* NullMixer::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine

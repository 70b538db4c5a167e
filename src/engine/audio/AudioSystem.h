#pragma once
// Drives the AudioSources and the Mixer.
//
// Sounds run on game time, the scaled time the rest of the game runs on: a
// one-shot is playing for exactly its length of game time, so game code that
// waits for a sound to end and the sound agree. A pause (time scale 0) holds
// every sound where it is, silent, and the game's resumption resumes them;
// players expect a paused game to fall quiet and a footstep or thunder not
// to carry on over the menu. Time moves on once a frame, at its start.
#include <memory>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  SystemSlots Slots() const override { return slots::kAudio; }
  void ProcessInput(Engine& engine) override;

  AudioClipLibrary& Library() { return library_; }
  Mixer& GetMixer() { return *mixer_; }
  // The device backend's mixer; sounds playing on the old one are stopped.
  void SetMixer(std::unique_ptr<Mixer> mixer);
  void Add(AudioSource& source);

 private:
  AudioClipLibrary library_;
  std::unique_ptr<Mixer> mixer_;
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace engine

#pragma once
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// The game's own sounds, made from noise and envelopes, mono at 22050 Hz:
// "thunder1" to "thunder4" (a close crack, a long roll, a far rumble, a
// double clap), "rain" (made to loop without a seam), "step" (a left and a
// right footfall, played again while walking), "hurt" and "pickup". The same
// name gives the same samples on every run. Nothing for another name.
std::optional<AudioClip> GenerateSound(const std::string& name);

}  // namespace engine

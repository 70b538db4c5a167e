#include "engine/audio/DeviceMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
constexpr double kFadeSeconds = 0.005;
// How long a voice may go on sounding after the game has finished it: the
// device's latency, and a little drift between game and real time. Beyond
// that the device has fallen behind (or stopped pulling) and the voice fades.
constexpr double kTailSeconds = 0.25;
}  // namespace

DeviceMixer::DeviceMixer(int sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(channels), fadeStep_(static_cast<float>(1 / (sampleRate * kFadeSeconds))) {
  if (sampleRate <= 0 || channels <= 0) throw std::invalid_argument("DeviceMixer needs a sample rate and channels");
}

VoiceId DeviceMixer::Start(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  std::lock_guard lock(mutex_);
  const VoiceId id = clock_.Start(clip, volume, loop);
  if (clock_.IsPlaying(id)) {
    // A sound started during a pause waits for the game, like the rest.
    const float gain = speed_ > 0 ? volume : 0;
    voices_[id] = Voice{std::move(clip), volume, gain, loop, false, 0, std::nullopt};
  }
  return id;
}

void DeviceMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  clock_.Stop(voice);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.stopping = true;
}

void DeviceMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  clock_.SetVolume(voice, volume);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void DeviceMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  clock_.SetLoop(voice, loop);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void DeviceMixer::Advance(double seconds) {
  std::lock_guard lock(mutex_);
  clock_.Advance(seconds);
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (clock_.IsPlaying(it->first)) {
      ++it;
      continue;
    }
    // Counted from the first Advance that finds it over.
    Voice& v = it->second;
    v.overFor = v.overFor ? *v.overFor + seconds : 0;
    if (*v.overFor > kTailSeconds) v.stopping = true;
    it = *v.overFor > 4 * kTailSeconds ? voices_.erase(it) : std::next(it);
  }
}

void DeviceMixer::SetSpeed(double speed) {
  std::lock_guard lock(mutex_);
  speed_ = speed;
  if (speed > 0) heardSpeed_ = speed;
}

bool DeviceMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return clock_.IsPlaying(voice);
}

double DeviceMixer::Position(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return clock_.Position(voice);
}

void DeviceMixer::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  std::lock_guard lock(mutex_);
  const bool paused = speed_ <= 0;
  for (auto it = voices_.begin(); it != voices_.end();)
    it = MixVoice(it->second, out, heardSpeed_, paused) ? std::next(it) : voices_.erase(it);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

bool DeviceMixer::MixVoice(Voice& v, std::span<float> out, double speed, bool paused) const {
  // While the game is paused the voice fades out at its last speed, then holds its place.
  const float target = v.stopping || paused ? 0.0f : v.volume;
  if (v.gain == 0 && target == 0) return !v.stopping;
  const AudioClip& clip = *v.clip;
  const int clipChannels = clip.Channels();
  const int64_t frames = clip.Frames();
  const float* samples = clip.Samples().data();
  const double step = speed * clip.SampleRate() / sampleRate_;
  const size_t outFrames = out.size() / channels_;
  for (size_t f = 0; f < outFrames; ++f) {
    v.gain = target > v.gain ? std::min(target, v.gain + fadeStep_) : std::max(target, v.gain - fadeStep_);
    if (v.gain == 0 && target == 0) return !v.stopping;
    // Linear interpolation between the two clip frames around the cursor;
    // past the end of a one-shot comes silence, a loop wraps to its start.
    const auto at = static_cast<int64_t>(v.cursor);
    const auto frac = static_cast<float>(v.cursor - static_cast<double>(at));
    const int64_t next = at + 1 < frames ? at + 1 : (v.loop ? 0 : -1);
    for (int c = 0; c < channels_; ++c) {
      // A mono clip goes to every channel; extra device channels repeat the clip's last.
      const int from = std::min(c, clipChannels - 1);
      const float a = samples[at * clipChannels + from];
      const float b = next >= 0 ? samples[next * clipChannels + from] : 0.0f;
      out[f * channels_ + c] += v.gain * (a + (b - a) * frac);
    }
    v.cursor += step;
    if (v.cursor >= static_cast<double>(frames)) {
      if (!v.loop) return false;
      v.cursor = std::fmod(v.cursor, static_cast<double>(frames));
    }
  }
  return true;
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A sound that cannot be decoded; the message names where it came from.
class AudioAssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decoded sound: float samples in [-1, 1], interleaved by channel.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  // WAV files: 8-, 16-, 24- or 32-bit PCM, 32-bit float, and the other
  // encodings SDL reads.
  static AudioClip FromWav(std::string name, std::span<const uint8_t> bytes);
  static AudioClip FromWavFile(const std::filesystem::path& file);
  // Mono sound made in code: `wave` gives the sample at each time in seconds.
  static AudioClip Generate(std::string name, double seconds, int sampleRate, const std::function<float(double)>& wave);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  const std::vector<float>& Samples() const { return samples_; }
  int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
  // Seconds.
  double Length() const { return static_cast<double>(Frames()) / sampleRate_; }

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace engine

/*
 * Makes interleaved float samples from WAV bytes, a WAV file or a function of time. A file is read
 * whole and handed to FromWav, where SDL parses it and ToFloat scales the samples. FromWav and
 * Generate both end in the constructor, which checks the format and trims to whole frames.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {
namespace {

template <class T>
T ReadLE(const uint8_t* p) {
  T v;
  // Copying bytes works at any alignment, where reading through a T* might not.
  std::memcpy(&v, p, sizeof v);  // the LSB formats below; every target is little-endian
  return v;
}

std::vector<float> ToFloat(SDL_AudioFormat format, const uint8_t* data, size_t bytes, const std::string& name) {
  std::vector<float> out;
  switch (format) {
    case AUDIO_U8:
      // Unsigned samples are centred on 128: 0 becomes -1, 128 becomes 0 and 255 about 0.992.
      for (size_t i = 0; i < bytes; ++i) out.push_back((static_cast<int>(data[i]) - 128) / 128.0f);
      break;
    case AUDIO_S8:
      for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<int8_t>(data[i]) / 128.0f);
      break;
    case AUDIO_S16LSB:
      // The bound drops a cut-off last sample: 5 bytes give 2 samples.
      for (size_t i = 0; i + 2 <= bytes; i += 2) out.push_back(ReadLE<int16_t>(data + i) / 32768.0f);
      break;
    case AUDIO_S32LSB:
      // Divided as double, since a float cannot hold every 32-bit integer; the largest value
      // rounds to 1, still in range.
      for (size_t i = 0; i + 4 <= bytes; i += 4) out.push_back(static_cast<float>(ReadLE<int32_t>(data + i) / 2147483648.0));
      break;
    case AUDIO_F32LSB:
      for (size_t i = 0; i + 4 <= bytes; i += 4) {
        const float v = ReadLE<float>(data + i);
        // Float data can lie outside [-1, 1]: 1.5 is clamped to 1, while NaN and infinity become
        // silence.
        out.push_back(std::isfinite(v) ? std::fmax(-1.0f, std::fmin(1.0f, v)) : 0.0f);
      }
      break;
    default:
      throw AudioAssetError(name + ": unsupported sample format");
  }
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  // Must come before the trim below, which takes a remainder by channels_. There, 7 stereo samples
  // become 6.
  if (sampleRate_ <= 0 || channels_ <= 0) throw AudioAssetError(name_ + ": needs a sample rate and channels");
  samples_.resize(samples_.size() - samples_.size() % channels_);  // whole frames only
}

AudioClip AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw AudioAssetError(name + ": " + SDL_GetError());
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw, on failure too, so it is not closed here.
  if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) throw AudioAssetError(name + ": " + SDL_GetError());
  // Frees SDL's buffer even when ToFloat or the constructor throws.
  std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);
  return AudioClip(name, wavFormat.freq, wavFormat.channels, ToFloat(wavFormat.format, buffer, length, name));
}

AudioClip AudioClip::FromWavFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AudioAssetError(file.string() + ": cannot be read");
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return FromWav(file.stem().string(), bytes);
  } catch (const AudioAssetError& e) {
    // FromWav knows only the file's stem, so the full path is put in front.
    throw AudioAssetError(file.string() + ": " + e.what());
  }
}

AudioClip AudioClip::Generate(std::string name, double seconds, int sampleRate, const std::function<float(double)>& wave) {
  // Rounded to the nearest frame: 0.5 s at 44100 gives 22050. A negative length gives an empty
  // clip.
  const auto frames = static_cast<int64_t>(std::llround(seconds * sampleRate));
  std::vector<float> samples(static_cast<size_t>(std::max<int64_t>(frames, 0)));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = wave(static_cast<double>(i) / sampleRate);
  return AudioClip(std::move(name), sampleRate, 1, std::move(samples));
}

}  // namespace engine

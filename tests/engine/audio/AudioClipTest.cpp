/*
 * Checks decoding WAV bytes to float samples, making clips from a function of time, and looking
 * clips up by name. The decoding tests build their input in memory and compare rate, channels,
 * samples and length. The library test writes a real file to a temporary folder, because a folder
 * lookup goes through the disk, and then adds a clip of the same name to see which one wins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "WavBytes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"

using namespace engine;
using namespace audiotest;

namespace {

TEST(AudioClip, DecodesWavSampleFormats) {
  struct Case {
    const char* label;
    std::vector<uint8_t> file;
    int rate;
    int channels;
    std::vector<float> samples;
  };
  // Integer samples scale by half their range: 8-bit values are centred on 128, so 192 gives (192
  // - 128) / 128 = 0.5, and 16-bit ones divide by 32768. Float input beyond full scale is clamped,
  // so 2.0 reads as 1.0.
  const std::vector<Case> cases = {
      {"8-bit unsigned mono", Wav(1, 1, 8000, 8, {128, 255, 0, 192}), 8000, 1, {0, 127 / 128.0f, -1, 0.5f}},
      {"16-bit stereo", Wav(1, 2, 22050, 16, Int16s({0, -32768, 16384, 32767})), 22050, 2,
       {0, -1, 0.5f, 32767 / 32768.0f}},
      {"32-bit float", Wav(3, 1, 44100, 32, Floats({0.25f, -0.75f, 2.0f})), 44100, 1, {0.25f, -0.75f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const AudioClip clip = AudioClip::FromWav("s", c.file);
    EXPECT_EQ(clip.SampleRate(), c.rate);
    EXPECT_EQ(clip.Channels(), c.channels);
    ASSERT_EQ(clip.Samples().size(), c.samples.size());
    for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(clip.Samples()[i], c.samples[i], 1e-6) << i;
    EXPECT_DOUBLE_EQ(clip.Length(), static_cast<double>(c.samples.size() / c.channels) / c.rate);
  }
}

TEST(AudioClip, RefusesWhatIsNotAWav) {
  std::vector<uint8_t> truncated = Wav(1, 1, 8000, 16, Int16s({1, 2, 3, 4}));
  // The header takes 44 bytes, so a cut at 30 falls inside the fmt chunk, before any data chunk.
  truncated.resize(30);
  std::vector<uint8_t> notRiff = Wav(1, 1, 8000, 16, Int16s({1, 2}));
  std::memcpy(notRiff.data(), "RIFX", 4);
  for (const auto& bytes : {truncated, notRiff, Wav(1, 0, 8000, 16, {}), Wav(0x55, 1, 8000, 16, {1, 2, 3, 4}),
                            std::vector<uint8_t>{}}) {
    EXPECT_THROW(AudioClip::FromWav("bad", bytes), AudioAssetError);
  }
}

TEST(AudioClip, GeneratesSoundInCode) {
  const AudioClip tone =
      AudioClip::Generate("tone", 0.1, 8000, [](double t) { return static_cast<float>(std::sin(2 * M_PI * 440 * t)); });
  EXPECT_EQ(tone.Frames(), 800);
  EXPECT_EQ(tone.Channels(), 1);
  EXPECT_NEAR(tone.Length(), 0.1, 1e-12);
  EXPECT_NEAR(tone.Samples()[2], std::sin(2 * M_PI * 440 * 2 / 8000.0), 1e-6);
}

TEST(AudioClipLibrary, FindsCodeMadeSoundsThenFilesAndRefusesPaths) {
  const auto dir = std::filesystem::temp_directory_path() / "hh_audio_library_test";
  std::filesystem::create_directories(dir);
  {
    const auto bytes = Wav(1, 1, 8000, 16, Int16s(std::vector<int16_t>(4000, 100)));
    std::ofstream(dir / "step.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  AudioClipLibrary lib;
  lib.AddFolder(dir);
  const auto step = lib.Get("step");
  EXPECT_DOUBLE_EQ(step->Length(), 0.5);
  EXPECT_EQ(lib.Get("step"), step);
  // A clip added in code wins even after the file of that name has been loaded: the length goes
  // from 0.5 to 1.0.
  lib.Add(AudioClip::Generate("step", 1, 8000, [](double) { return 0.0f; }));
  EXPECT_DOUBLE_EQ(lib.Get("step")->Length(), 1.0);
  // The second name would lead back to the existing step.wav if joined to the folder, so it must
  // be refused for its form, not for a missing file.
  for (const char* name : {"missing", "../hh_audio_library_test/step", ""})
    EXPECT_THROW(lib.Get(name), AudioAssetError) << name;
  std::filesystem::remove_all(dir);
}

}  // namespace

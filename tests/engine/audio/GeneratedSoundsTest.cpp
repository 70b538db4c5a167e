/*
 * Measures the sounds that are synthesised by name, judging them by loudness, brightness and
 * correlation instead of by stored samples. A table gives each name its allowed length and whether
 * it loops, and both the audibility and the repeatability tests walk it. The remaining tests look
 * at what a single sound needs: distinct thunders, a seamless rain loop and two footfalls in a
 * step. The last one checks that the library turns to generated sounds only after added clips and
 * files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "WavBytes.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/GeneratedSounds.h"

using namespace engine;

namespace {

// Takes the half-open range from `from` up to but not including `to`, which must not be empty, as
// the sum is divided by its size.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

double Rms(const std::vector<float>& s) { return Rms(s, 0, s.size()); }

// RMS of the sample-to-sample change over RMS of the samples, from `from`
// on: small for a low rumble, large for a hiss.
double Brightness(const std::vector<float>& s, size_t from = 0) {
  double change = 0;
  // Starts one sample late because each term needs a predecessor, which gives size - from - 1
  // differences. Dividing by the RMS makes the result independent of volume.
  for (size_t i = from + 1; i < s.size(); ++i) change += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
  return std::sqrt(change / double(s.size() - from - 1)) / Rms(s, from, s.size());
}

struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
  bool loop;
};

const Expected kSounds[] = {
    {"thunder1", 3, 8, false}, {"thunder2", 3, 8, false}, {"thunder3", 3, 8, false}, {"thunder4", 3, 8, false},
    {"rain", 2, 10, true},     {"step", 0.3, 0.8, false}, {"hurt", 0.2, 0.6, false}, {"pickup", 0.2, 0.8, false},
};

TEST(GeneratedSounds, EachIsAudibleAndAsLongAsItsUse) {
  // No folder or clip is added, so what Get returns here is generated.
  AudioClipLibrary library;
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    const auto clip = library.Get(e.name);
    EXPECT_EQ(clip->Name(), e.name);
    EXPECT_GE(clip->Length(), e.minSeconds);
    EXPECT_LE(clip->Length(), e.maxSeconds);
    const auto& s = clip->Samples();
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.4f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(Rms(s), 0.03) << "more than a click";
    // A loop has to join its own start at full loudness, so the silence wanted at the ends of a
    // one-shot does not apply.
    if (e.loop) continue;
    // A one-shot starts from silence and dies away to it: no click at either end.
    const size_t tail = clip->SampleRate() / 50;
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    EXPECT_LT(Rms(s, s.size() - tail, s.size()), 0.2 * Rms(s));
  }
}

TEST(GeneratedSounds, SameSamplesEveryTimeWhateverTheOrder) {
  std::vector<std::vector<float>> first;
  for (const Expected& e : kSounds) first.push_back(GenerateSound(e.name)->Samples());
  // Going backwards puts different sounds before each one, so any random state shared between
  // calls would change the samples.
  for (int i = std::size(kSounds) - 1; i >= 0; --i) EXPECT_EQ(GenerateSound(kSounds[i].name)->Samples(), first[i]) << kSounds[i].name;
}

TEST(GeneratedSounds, OtherNamesAreNotMade) {
  // The numbers just outside 1 to 4, another letter case, the empty name and a known name with a
  // letter added: a name has to match exactly.
  for (const char* name : {"thunder0", "thunder5", "Rain", "", "steps"}) EXPECT_FALSE(GenerateSound(name)) << name;
}

TEST(GeneratedSounds, FourDifferentThundersRumblingBelowTheRain) {
  std::vector<std::vector<float>> thunders;
  for (int k = 1; k <= 4; ++k) thunders.push_back(GenerateSound("thunder" + std::to_string(k))->Samples());
  const double rain = Brightness(GenerateSound("rain")->Samples());
  for (size_t a = 0; a < thunders.size(); ++a) {
    // After the crack, which is bright.
    EXPECT_LT(Brightness(thunders[a], 22050 / 2), rain / 3) << "thunder" << a + 1;
    for (size_t b = a + 1; b < thunders.size(); ++b) {
      // The thunders may differ in length, so each pair is compared over the shorter one.
      const size_t n = std::min(thunders[a].size(), thunders[b].size());
      double dot = 0;
      for (size_t i = 0; i < n; ++i) dot += double(thunders[a][i]) * thunders[b][i];
      // Normalised to lie between -1 and 1: identical sounds give 1, unrelated ones about 0. The
      // absolute value below also rules out an inverted copy.
      const double correlation = dot / n / (Rms(thunders[a], 0, n) * Rms(thunders[b], 0, n));
      EXPECT_LT(std::abs(correlation), 0.5) << "thunder" << a + 1 << " and thunder" << b + 1;
    }
  }
}

TEST(GeneratedSounds, RainLoopsWithoutASeam) {
  const auto rain = GenerateSound("rain");
  const auto& s = rain->Samples();
  // Across the seam the sound changes no more than between any two neighbours...
  double change = 0;
  for (size_t i = 1; i < s.size(); ++i) change += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
  const double typical = std::sqrt(change / double(s.size() - 1));
  EXPECT_LT(std::abs(s.front() - s.back()), 3 * typical);
  // ...and is as loud just before it as just after.
  const size_t window = rain->SampleRate() / 20;
  const double end = Rms(s, s.size() - window, s.size()), start = Rms(s, 0, window);
  EXPECT_NEAR(end / start, 1, 0.25);
  // The low part of the noise runs on too: a slow average taken over the
  // seam moves like one taken anywhere else.
  auto average = [&](size_t from) {
    double sum = 0;
    // The index wraps, so average(size - 1) takes the last sample and the first 63, one step
    // before average(0).
    for (size_t k = 0; k < 64; ++k) sum += s[(from + k) % s.size()];
    return sum / 64;
  };
  double largest = 0;
  // Stops early enough that average(i + 1), which reads up to index i + 64, never wraps. The seam
  // is thus compared only with steps inside the clip.
  for (size_t i = 0; i + 65 < s.size(); ++i) largest = std::max(largest, std::abs(average(i + 1) - average(i)));
  EXPECT_LE(std::abs(average(0) - average(s.size() - 1)), largest);
}

TEST(GeneratedSounds, StepHoldsTwoFootfalls) {
  const auto step = GenerateSound("step");
  const auto& s = step->Samples();
  auto at = [&](double from, double to) {
    return Rms(s, size_t(from * step->SampleRate()), size_t(to * step->SampleRate()));
  };
  // The gap is measured just before the second footfall. The windows reach to 0.4 s and Rms does
  // not check its range, so the clip must last at least that long.
  const double first = at(0, 0.1), between = at(0.2, 0.3), second = at(0.3, 0.4);
  EXPECT_GT(first, 4 * between);
  EXPECT_GT(second, 4 * between);
}

TEST(GeneratedSounds, AddedAndShippedSoundsComeBeforeGeneratedOnes) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("hh_sounds_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto wav = audiotest::Wav(1, 1, 8000, 16, audiotest::Int16s({100, 200, 300}));
  std::ofstream(folder / "rain.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  AudioClipLibrary library;
  library.AddFolder(folder);
  // Three frames can only come from the file; the generated rain lasts seconds.
  EXPECT_EQ(library.Get("rain")->Frames(), 3);
  library.Add(AudioClip("step", 8000, 1, {0.5f}));
  EXPECT_EQ(library.Get("step")->Frames(), 1);
  EXPECT_EQ(library.Get("hurt")->Samples(), GenerateSound("hurt")->Samples());
  std::filesystem::remove_all(folder);
}

}  // namespace

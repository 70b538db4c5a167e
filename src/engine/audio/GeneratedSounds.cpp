#include "engine/audio/GeneratedSounds.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/SoundSynthesis.h"

namespace engine {
namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

size_t FramesOf(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }
double TimeOf(size_t i) { return static_cast<double>(i) / kRate; }

// Layers made apart are each brought to a peak of 1, then mixed at these weights.
std::vector<float> Blend(std::vector<std::pair<std::vector<float>, float>> layers) {
  std::vector<float> out(layers.front().first.size());
  for (auto& [layer, weight] : layers) {
    Normalise(layer, 1);
    for (size_t i = 0; i < out.size(); ++i) out[i] += weight * layer[i];
  }
  return out;
}

AudioClip Finish(const char* name, std::vector<float> samples, double fadeOut, float peak) {
  FadeEnds(samples, kRate, 0.001, fadeOut);
  Normalise(samples, peak);
  return AudioClip(name, kRate, 1, std::move(samples));
}

struct ThunderShape {
  uint32_t seed;
  double seconds;
  double crack;        // loudness of the crack against the rumble; 0 for none
  double secondCrack;  // seconds to a second crack; 0 for none
  double cutoff;       // Hz: the lower, the further away it sounds
  int rolls;
  double rollAttack;   // seconds: how fast each roll swells
};

constexpr ThunderShape kThunders[] = {
    {101, 5.0, 0.9, 0, 700, 5, 0.08},
    {202, 7.0, 0.35, 0, 420, 8, 0.2},
    {303, 6.0, 0, 0, 220, 4, 0.5},
    {404, 5.5, 0.8, 0.35, 600, 6, 0.12},
};

AudioClip Thunder(int number) {
  const ThunderShape& s = kThunders[number - 1];
  WhiteNoise noise(s.seed);
  struct Roll {
    double at, gain, attack, decay;
  };
  // The rumble comes in rolls at random times, the early ones loudest, over a long tail.
  std::vector<Roll> rolls{{0, 0.5, s.rollAttack, s.seconds * 0.25}};
  for (int k = 0; k < s.rolls; ++k) {
    const double at = noise.Between(0, s.seconds * 0.45);
    rolls.push_back({at, noise.Between(0.4, 1) * std::exp(-at / (s.seconds * 0.3)), s.rollAttack * noise.Between(0.5, 1.5),
                     noise.Between(0.4, 1.2)});
  }
  const size_t n = FramesOf(s.seconds);
  std::vector<float> rumble(n), crack(n);
  LowPassFilter rumbleA(s.cutoff, kRate), rumbleB(s.cutoff, kRate), crackBody(300, kRate);
  float envelope = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    // The rolls swell over tens of milliseconds: their sum and the cutoff
    // are taken afresh every 16 samples (0.7 ms), which is smooth enough.
    if (i % 16 == 0) {
      // It darkens as it dies away.
      const double cutoff = s.cutoff * (0.35 + 0.65 * std::exp(-t / 1.5));
      rumbleA.SetCutoff(cutoff);
      rumbleB.SetCutoff(cutoff);
      envelope = 0;
      for (const Roll& r : rolls) envelope += static_cast<float>(r.gain) * AttackDecay(t - r.at, r.attack, r.decay);
    }
    rumble[i] = rumbleB.LowPass(rumbleA.LowPass(noise.Next())) * envelope;
    if (t > s.secondCrack + 1) continue;  // the cracks have died away
    float clap = AttackDecay(t, 0.002, 0.09);
    if (s.secondCrack > 0) clap += 0.8f * AttackDecay(t - s.secondCrack, 0.002, 0.07);
    crack[i] = crackBody.HighPass(noise.Next()) * clap;
  }
  const std::string name = "thunder" + std::to_string(number);
  return Finish(name.c_str(), Blend({{rumble, 1}, {crack, static_cast<float>(s.crack)}}), 0.4, 0.9f);
}

AudioClip Rain() {
  constexpr double kSeconds = 4;
  const size_t n = FramesOf(kSeconds);
  WhiteNoise noise(505);
  std::vector<float> white(n), hiss(n);
  for (float& w : white) w = noise.Next();
  // Filtered twice round the loop: the filters start the second pass in the
  // state the end of the first leaves them, so the end runs on into the start.
  LowPassFilter top(5000, kRate), bottom(400, kRate);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) hiss[i] = bottom.HighPass(top.LowPass(white[i]));
  // Two slow swells a loop, whole periods so they meet at the seam too.
  for (size_t i = 0; i < n; ++i) hiss[i] *= static_cast<float>(1 + 0.2 * std::sin(kTwoPi * 2 * TimeOf(i) / kSeconds));
  // Drops: short high pings, wrapping round the end of the loop.
  std::vector<float> drops(n);
  for (int d = 0; d < 160; ++d) {
    const auto at = static_cast<size_t>(noise.Between(0, static_cast<double>(n - 1)));
    const double pitch = noise.Between(1800, 4500);
    const auto gain = static_cast<float>(noise.Between(0.2, 1));
    for (size_t k = 0; k < FramesOf(0.012); ++k) {
      const double t = TimeOf(k);
      drops[(at + k) % n] += gain * static_cast<float>(std::sin(kTwoPi * pitch * t)) * AttackDecay(t, 0.0005, 0.003);
    }
  }
  std::vector<float> rain = Blend({{hiss, 1}, {drops, 0.5f}});
  Normalise(rain, 0.5f);  // a background, under everything else
  return AudioClip("rain", kRate, 1, std::move(rain));
}

AudioClip Step() {
  const size_t n = FramesOf(0.6);
  constexpr std::pair<double, float> kFootfalls[] = {{0.01, 1.0f}, {0.31, 0.85f}};
  WhiteNoise noise(606);
  LowPassFilter thudBody(160, kRate), crunchTop(3000, kRate), crunchBottom(700, kRate);
  std::vector<float> thud(n), crunch(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    float thudEnvelope = 0, crunchEnvelope = 0;
    for (auto [at, gain] : kFootfalls) {
      thudEnvelope += gain * AttackDecay(t - at, 0.002, 0.035);
      crunchEnvelope += gain * AttackDecay(t - at - 0.005, 0.001, 0.05);
    }
    thud[i] = thudBody.LowPass(noise.Next()) * thudEnvelope;
    crunch[i] = crunchBottom.HighPass(crunchTop.LowPass(noise.Next())) * crunchEnvelope;
  }
  return Finish("step", Blend({{thud, 1}, {crunch, 0.45f}}), 0.05, 0.7f);
}

AudioClip Hurt() {
  const size_t n = FramesOf(0.4);
  WhiteNoise noise(707);
  LowPassFilter throatA(900, kRate), throatB(900, kRate), breathBody(1800, kRate), thumpBody(180, kRate);
  std::vector<float> voice(n), breath(n), thump(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    // A grunt: a buzz falling in pitch, muffled as by a throat.
    phase += (120 + 70 * std::exp(-t / 0.12)) / kRate;
    const auto buzz = static_cast<float>(2 * (phase - std::floor(phase)) - 1);
    voice[i] = throatB.LowPass(throatA.LowPass(buzz)) * AttackDecay(t, 0.01, 0.11);
    breath[i] = breathBody.LowPass(noise.Next()) * AttackDecay(t, 0.005, 0.08);
    thump[i] = thumpBody.LowPass(noise.Next()) * AttackDecay(t, 0.001, 0.02);
  }
  return Finish("hurt", Blend({{voice, 1}, {breath, 0.35f}, {thump, 0.6f}}), 0.05, 0.8f);
}

AudioClip Pickup() {
  const size_t n = FramesOf(0.5);
  constexpr std::pair<double, double> kNotes[] = {{0, 880}, {0.09, 1318.5}};  // a rising fifth
  WhiteNoise noise(808);
  LowPassFilter sparkleBody(4000, kRate);
  std::vector<float> chime(n), sparkle(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    for (auto [at, hz] : kNotes) {
      const double u = t - at;
      if (u >= 0) chime[i] += AttackDecay(u, 0.002, 0.12) * static_cast<float>(std::sin(kTwoPi * hz * u) + 0.3 * std::sin(kTwoPi * 2 * hz * u));
    }
    sparkle[i] = sparkleBody.HighPass(noise.Next()) * AttackDecay(t, 0.001, 0.015);
  }
  return Finish("pickup", Blend({{chime, 1}, {sparkle, 0.15f}}), 0.05, 0.6f);
}

}  // namespace

std::optional<AudioClip> GenerateSound(const std::string& name) {
  for (int k = 1; k <= 4; ++k)
    if (name == "thunder" + std::to_string(k)) return Thunder(k);
  if (name == "rain") return Rain();
  if (name == "step") return Step();
  if (name == "hurt") return Hurt();
  if (name == "pickup") return Pickup();
  return std::nullopt;
}

}  // namespace engine

// The sound device through SDL's own drivers: "disk" writes what the
// device plays to a file, a driver that does not exist stands for a machine
// without sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/SdlAudio.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The video driver is set here because SDL reads it from the environment when video starts.
// Calling this for AttachDesktop's argument guarantees that order.
WindowOptions Offscreen(bool sound) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions window;
  window.hidden = true;
  window.vsync = false;
  window.sound = sound;
  return window;
}

TEST(SdlAudio, AttachDesktopOpensTheDeviceOrGoesOnSilently) {
  struct Case {
    const char* driver;
    bool sound;
    // True when the mixer must be the SDL device, false when it must be the NullMixer.
    bool device;
    int warnings;
  };
  // A driver that cannot open costs one warning; sound switched off by the options is no fault and
  // must stay quiet.
  for (const Case& c : {Case{"dummy", true, true, 0}, Case{"no-such-driver", true, false, 1},
                        Case{"dummy", false, false, 0}}) {
    SCOPED_TRACE(std::string(c.driver) + (c.sound ? " with sound" : " without sound"));
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    // Made before AttachDesktop so that a warning given while the device opens is counted.
    LogCapture log;
    Engine e;
    AttachDesktop(e, Offscreen(c.sound));
    Mixer& mixer = e.System<AudioSystem>().GetMixer();
    EXPECT_EQ(dynamic_cast<SdlAudio*>(&mixer) != nullptr, c.device);
    EXPECT_EQ(dynamic_cast<NullMixer*>(&mixer) != nullptr, !c.device);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);

    // Either way a sound keeps game time.
    e.System<AudioSystem>().Library().Add(AudioClip::Generate("beep", 0.1, 8000, [](double) { return 0.5f; }));
    auto& beep = e.CreateObject("beep").AddComponent<AudioSource>();
    beep.clip = "beep";
    e.Frame(kFrame);
    // Counted from the first frame, five more bring the beep to about 0.083 s of its 0.1 s, so it
    // still plays. The two after that bring it to about 0.117 s, past its end.
    for (int i = 0; i < 5; ++i) e.Frame(kFrame);
    EXPECT_TRUE(beep.IsPlaying());
    for (int i = 0; i < 2; ++i) e.Frame(kFrame);
    EXPECT_FALSE(beep.IsPlaying());
  }
  // The environment belongs to the whole process, so the choice of driver would otherwise carry
  // over into later tests.
  unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudio, DevicePlaysTheMixedVoices) {
  // The process id keeps test runs going on at the same time from writing to one file.
  const auto file = std::filesystem::temp_directory_path() / ("hh_sdl_audio_" + std::to_string(getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    // The engine lives in a block of its own so that it is destroyed before the file is read back.
    Engine e;
    AttachDesktop(e, Offscreen(true));
    auto* device = dynamic_cast<SdlAudio*>(&e.System<AudioSystem>().GetMixer());
    ASSERT_NE(device, nullptr);
    e.System<AudioSystem>().Library().Add(AudioClip::Generate("hum", 1, 8000, [](double) { return 0.25f; }));
    auto& hum = e.CreateObject("hum").AddComponent<AudioSource>();
    hum.clip = "hum";
    // The clip is one second long and the wait below may take up to ten, so it has to repeat.
    hum.loop = true;
    hum.volume = 0.5f;
    e.Frame(kFrame);
    // SDL's thread writes a block at a time; a few blocks are plenty.
    const auto enough = std::uintmax_t(device->SampleRate()) * device->Channels() * sizeof(float) / 4;
    // The deadline keeps a device that writes nothing from hanging the test; the sample count
    // below then fails instead.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(file) < enough && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  unsetenv("SDL_AUDIODRIVER");
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples(std::filesystem::file_size(file) / sizeof(float));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  std::filesystem::remove(file);
  // A constant 0.25 at volume 0.5 comes out as 0.125 whatever the device's rate, so no waveform
  // has to be matched.
  const auto heard = std::count_if(samples.begin(), samples.end(), [](float s) { return std::abs(s - 0.125f) < 1e-4f; });
  EXPECT_GT(heard, 4000) << "of " << samples.size() << " samples";
  // Silence before the hum starts is allowed, but a negative sample or one louder than the single
  // voice is not.
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return s >= 0 && s < 0.13f; }));
}

}  // namespace
}  // namespace engine

/*
 * Runs the storm as two routines: an endless one that switches the bolt on and off, and a short
 * one, started at each flash, that plays its thunder. They share the Thunder fields, which hold
 * the latest choice.
 */
#include "game/world/Lightning.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"

namespace hammerhold {

void Lightning::Start() { StartRoutine(Storm()); }

engine::Routine Lightning::Storm() {
  engine::Random& random = GetEngine().random;
  for (;;) {
    co_await engine::WaitForSeconds(random.Range(offMin, offMax));
    if (LightningBolt) {
      LightningBolt->SetActive(true);
      // A new shape of the same bolt, and a new direction of its light.
      LightningBolt->GetTransform().Rotate({0, static_cast<float>(random.Range(1, 360)), 0});
    }
    // Started, not awaited: with the default times a flash ends within 2 s, while its thunder may
    // be due only after 5.2 s.
    StartRoutine(Soundfx());
    co_await engine::WaitForSeconds(random.Range(onMin, onMax));
    if (LightningBolt) LightningBolt->SetActive(false);
  }
}

engine::Routine Lightning::Soundfx() {
  engine::Random& random = GetEngine().random;
  ThunderRND = random.Range(1, 5);
  ThunderVol = random.Range(0.2f, 1.0f);
  // A volume of 0.5 gives 9 - 4.5 - 2 = 2.5 s.
  ThunderWait = WaitFor(ThunderVol);
  const int sound = ThunderRND;  // this run's own choice; the volume is read when it plays
  co_await engine::WaitForSeconds(ThunderWait);
  // The choice must lie in 1 to 4: 3 picks sources[2], ThunderAudioC. An unset source is passed
  // over in silence.
  const engine::Ref<engine::AudioSource>* sources[] = {&ThunderAudioA, &ThunderAudioB, &ThunderAudioC, &ThunderAudioD};
  if (engine::AudioSource* thunder = sources[sound - 1]->Get()) {
    thunder->volume = ThunderVol;
    thunder->Play();
  }
  ThunderRND = 0;
}

void Lightning::Describe(engine::TypeBuilder<Lightning>& t) {
  t.Field("offMin", &Lightning::offMin)
      .Field("offMax", &Lightning::offMax)
      .Field("ThunderAudioA", &Lightning::ThunderAudioA)
      .Field("ThunderAudioB", &Lightning::ThunderAudioB)
      .Field("ThunderAudioC", &Lightning::ThunderAudioC)
      .Field("ThunderAudioD", &Lightning::ThunderAudioD)
      .Field("LightningBolt", &Lightning::LightningBolt)
      .Field("onMin", &Lightning::onMin)
      .Field("onMax", &Lightning::onMax);
}

}  // namespace hammerhold

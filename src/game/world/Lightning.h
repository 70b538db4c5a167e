#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioSource;
}

namespace hammerhold {

// The storm: at random pauses the bolt flashes for a moment, and one of four
// thunder sounds follows, the louder the sooner. The routines pause with the
// storm's object, so switching it off and on again lets the storm go on.
class Lightning : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Lightning>& t);
  float offMin = 10;  // shortest dark pause, seconds
  float offMax = 60;  // longest dark pause, seconds
  engine::Ref<engine::AudioSource> ThunderAudioA;
  engine::Ref<engine::AudioSource> ThunderAudioB;
  engine::Ref<engine::AudioSource> ThunderAudioC;
  engine::Ref<engine::AudioSource> ThunderAudioD;
  engine::Ref<engine::SceneObject> LightningBolt;  // active only during a flash
  float onMin = 0.25f;                             // shortest flash
  float onMax = 2;                                 // longest flash
  int ThunderRND = 1;                              // the pending thunder, 1 to 4; 0 when none
  float ThunderVol = 0;                            // its volume, 0.2 to 1
  float ThunderWait = 0;                           // its delay after the flash starts

  void Start() override;

  engine::Routine Storm();
  engine::Routine Soundfx();

  // The delay of a thunder of this volume after its flash: 5.2 s for the
  // quietest, none from a volume of 7/9 upwards.
  static float WaitFor(float volume) { return 9 - volume * 3 * 3 - 2; }
};

}  // namespace hammerhold

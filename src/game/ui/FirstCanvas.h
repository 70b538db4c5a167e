#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace hammerhold {

// The loading screen: shows the word for loading, waits three seconds of
// game time, then loads the main scene.
class FirstCanvas : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<FirstCanvas>& t);
  engine::Ref<engine::Text> lblLoading;

  void Start() override;

 private:
  engine::Routine LoadMain();
};

}  // namespace hammerhold

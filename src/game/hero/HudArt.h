#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Bitmap.h"

namespace hammerhold {

// Puts a picture the game draws itself on the Image of its object: the
// sword and bow icons, the round face of a touch button, the ring of the
// stick, the soft pad of the walking area, the health bar's frame and fill.
// Each is drawn once, when first asked for, into the renderer's textures as
// "hud/<art>".
class HudArt : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<HudArt>& t);
  std::string art;

  void Start() override;
};

// "sword", "bow", "button", "ring", "pad", "frame", "fill"; none for another name.
std::optional<engine::Bitmap> DrawHudArt(std::string_view art);

}  // namespace hammerhold

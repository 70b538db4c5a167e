/*
 * Start looks the key up once and writes the caption; an object without a Text is left alone.
 */
#include "game/ui/MenuLabel.h"

#include "engine/core/FieldRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuWords.h"

namespace hammerhold {

void MenuLabel::Describe(engine::TypeBuilder<MenuLabel>& t) { t.Field("word", &MenuLabel::word); }

void MenuLabel::Start() {
  if (auto* text = GameObject().GetComponent<engine::Text>()) text->text = MenuWords::Local().Word(word);
}

}  // namespace hammerhold

#pragma once
#include <string>

#include "engine/core/Component.h"

namespace hammerhold {

// On a menu or control caption: sets the Text of its object to the word of
// the menu table (MenuWords) named by `word`, in the system language.
class MenuLabel : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<MenuLabel>& t);

  std::string word;

  void Start() override;
};

}  // namespace hammerhold

#include "engine/ui/Input.h"

namespace engine {

void Input::States::Apply() {
  down_.clear();
  up_.clear();
  for (auto& [name, pressed] : queued_) {
    if (pressed) {
      // Key repeat sends presses of a held key; those are not new downs.
      if (held_.insert(name).second) down_.insert(name);
    } else if (held_.erase(name)) {
      up_.insert(name);
    }
  }
  queued_.clear();
}

void Input::ProcessInput(Engine&) {
  keys_.Apply();
  buttons_.Apply();
}

float Input::GetAxis(std::string_view axis) const {
  auto it = axes_.find(std::string(axis));
  return it == axes_.end() ? 0 : it->second;
}

}  // namespace engine

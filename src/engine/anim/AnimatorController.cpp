/*
 * Turns a controller's JSON into states and transitions, checking each value as it is read. A
 * fault throws AnimationAssetError with the asset's label and the place in the JSON, so a
 * half-read controller is not returned. References between states are checked last, once the whole
 * list is known.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/JsonText.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Holds the label by reference, so it must not outlive the caller's string.
struct Reader {
  const std::string& label;
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw AnimationAssetError(label + ": " + where + ": " + what);
  }
  std::string Text(const Json& j, const char* key, const std::string& where) const {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
      Fail(where + "." + key, "expected a name");
    return j[key].get<std::string>();
  }
  float Number(const Json& j, const char* key, float fallback, const std::string& where) const {
    // Only a missing key gives the fallback; a null or a string under the key fails.
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number() || !NumberFits<float>(j[key]) || j[key].get<float>() < 0)
      Fail(where + "." + key, "expected a number of at least 0, got " + ShownJson(j[key]));
    return j[key].get<float>();
  }
};

}  // namespace

AnimatorController AnimatorController::FromJson(const Json& j, const std::string& label) {
  Reader r{label};
  // The order matters: indexing a const Json with a missing key is undefined, so contains comes
  // before each j["states"].
  if (!j.is_object() || !j.contains("states") || !j["states"].is_array() || j["states"].empty())
    r.Fail("states", "expected a non-empty array");
  AnimatorController c;
  c.name = r.Text(j, "name", "controller");
  for (size_t i = 0; i < j["states"].size(); ++i) {
    const Json& s = j["states"][i];
    const std::string at = "states[" + std::to_string(i) + "]";
    if (!s.is_object()) r.Fail(at, "expected an object");
    AnimatorStateDef state;
    state.name = r.Text(s, "name", at);
    // The state is not in the list yet, so Find sees only earlier ones and a match is a duplicate.
    if (c.Find(state.name)) r.Fail(at + ".name", "two states named '" + state.name + "'");
    state.clip = r.Text(s, "clip", at);
    if (s.contains("loop") && !s["loop"].is_boolean()) r.Fail(at + ".loop", "expected a boolean");
    state.loop = s.value("loop", false);
    state.speed = r.Number(s, "speed", 1, at);
    // Both cases yield a temporary, a copy or an empty array, which the const reference keeps
    // alive through the loop.
    const Json& ts = s.contains("transitions") ? s["transitions"] : Json::array();
    if (!ts.is_array()) r.Fail(at + ".transitions", "expected an array");
    for (size_t k = 0; k < ts.size(); ++k) {
      const std::string tat = at + ".transitions[" + std::to_string(k) + "]";
      if (!ts[k].is_object()) r.Fail(tat, "expected an object");
      // Left out, exitTime 1 leaves at the end of the first pass and duration 0 switches without a
      // blend.
      state.transitions.push_back({r.Number(ts[k], "exitTime", 1, tat), r.Number(ts[k], "duration", 0, tat),
                                   r.Text(ts[k], "next", tat)});
    }
    c.states.push_back(std::move(state));
  }
  // front() is valid because an empty states array was refused above.
  c.defaultState = j.contains("defaultState") ? r.Text(j, "defaultState", "controller") : c.states.front().name;
  if (!c.Find(c.defaultState)) r.Fail("defaultState", "no state named '" + c.defaultState + "'");
  // Waits until all states are read, since a transition in states[0] may name states[1].
  for (auto& s : c.states)
    for (auto& t : s.transitions)
      if (!c.Find(t.next)) r.Fail("state '" + s.name + "'", "transition to missing state '" + t.next + "'");
  return c;
}

// The pointer leads into states, so it holds only while the controller lives and that vector is
// unchanged; Animator keeps asset_ alongside its pointers.
const AnimatorStateDef* AnimatorController::Find(const std::string& state) const {
  for (auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

}  // namespace engine

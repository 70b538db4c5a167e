/*
 * Plays parsed commands against the engine, stepping it by fixed frames so that the machine's
 * speed does not matter. Run shows one frame, then passes each command to Execute, which sends
 * input, steers the hero through Autopilot or asks Expect for a verdict. Expectations, walks and
 * the final log check share the pass and fail counts. A ScenarioError raised anywhere on that path
 * stops the script with exit code 2. Errors named by the script are collected as it runs and
 * compared with the log after the last command.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeindex>

#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controller/CanvasUI.h"
#include "game/data/GameData.h"
#include "game/hero/Player.h"
#include "game/world/Autopilot.h"

namespace hammerhold {

ScenarioRunner::ScenarioRunner(engine::Engine& engine, std::ostream& out, ShotTaker takeShot)
    : engine_(engine), out_(out), takeShot_(std::move(takeShot)) {}

int ScenarioRunner::Run(const std::vector<ScenarioCommand>& commands) {
  Frames(1);  // the first screen, as the player first sees it
  try {
    for (const auto& c : commands) Execute(c);
  } catch (const ScenarioError& e) {
    out_ << "bad scenario: " << e.what() << "\n";
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    return 2;
  }
  // This has to precede the totals and the exit code, because it can still raise failed_. A script
  // stopped by a ScenarioError skips it.
  CheckErrors();
  out_ << passed_ << " passed, " << failed_ << " failed\n";
  return failed_ > 0 ? 1 : 0;
}

// A callback that fails is logged and the game goes on, so a broken game
// could pass every expectation: each error must be named by an expect error.
void ScenarioRunner::CheckErrors() {
  for (const auto& line : log_.Lines()) {
    if (line.level != engine::LogLevel::Error) continue;
    const bool expected = std::any_of(expectedErrors_.begin(), expectedErrors_.end(),
                                      [&](const std::string& e) { return line.text.find(e) != std::string::npos; });
    if (expected) continue;
    ++failed_;
    out_ << "error in the log that no expect error names: " << Quoted(line.text, 300) << ": FAIL\n";
  }
}

// Other methods advance game time through here, so a command lasts a whole number of frames. A
// count of zero does nothing.
void ScenarioRunner::Frames(int count) {
  for (int i = 0; i < count; ++i) engine_.Frame(engine::SimulatedClock::kFrameTime);
}

// Inactive objects are searched too, so a script can name something hidden. When several objects
// share the name, a single active one wins: of three with one active, that one is returned. With
// none or several active the choice is unclear, and the script stops.
engine::SceneObject& ScenarioRunner::Named(const std::string& name, int line) const {
  std::vector<engine::SceneObject*> all, active;
  for (auto& o : engine_.AllObjects())
    if (o->Name() == name) {
      all.push_back(o.get());
      if (o->ActiveInHierarchy()) active.push_back(o.get());
    }
  if (all.empty()) throw ScenarioError(line, "unknown name " + Quoted(name));
  if (all.size() == 1) return *all[0];
  if (active.size() == 1) return *active[0];
  throw ScenarioError(line, "the name " + Quoted(name) + " is ambiguous");
}

// A point given in the element's local units from its pivot, in screen pixels.
engine::Vec2 ScenarioRunner::PointIn(const ScenarioCommand& c) {
  engine::SceneObject& o = Named(c.args[0], c.line);
  auto* rect = o.GetComponent<engine::RectTransform>();
  if (!rect || !rect->ScreenPosition()) throw ScenarioError(c.line, Quoted(c.args[0]) + " is not a UI element");
  const float scale = rect->GetCanvas()->ScaleFactor();
  // Offsets are in canvas units and are scaled to pixels before they are added: at scale factor
  // 1.5, an offset of (10, -20) moves the point by (15, -30) pixels.
  return *rect->ScreenPosition() + engine::Vec2(c.Number(1), c.Number(2)) * scale;
}

// The parser has already checked verbs, argument counts and number ranges, so args are indexed
// directly. A verb added to the parser's table needs a branch here as well, since one without a
// branch falls through and does nothing.
void ScenarioRunner::Execute(const ScenarioCommand& c) {
  auto& events = engine_.System<engine::EventSystem>();
  if (c.verb == "wait") {
    // Rounds to the nearest frame, so a quotient just below a whole number does not lose one. At
    // 60 frames a second, 0.5 s is 30 frames, while 0.005 s is 0.3 and rounds to none.
    Frames(static_cast<int>(std::lround(c.Number(0) / engine::SimulatedClock::kFrameTime)));
  } else if (c.verb == "click") {
    engine::SceneObject& o = Named(c.args[0], c.line);
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!o.ActiveInHierarchy() || !rect || !rect->ScreenRect())
      throw ScenarioError(c.line, Quoted(c.args[0]) + " is not shown");
    const engine::Vec2 centre = rect->ScreenRect()->Center();
    // Press and release are a frame apart, so the game runs once with the pointer held. Pointer 0
    // is used without an entry in pointers_, because the click ends its own press.
    events.PointerDown(0, centre);
    Frames(1);
    events.PointerUp(0, centre);
    Frames(1);
  } else if (c.verb == "down" || c.verb == "drag") {
    const int pointer = c.Integer(3, 0);
    const engine::Vec2 p = PointIn(c);
    // The last point is kept for each pointer because "up" takes no coordinates and releases where
    // the pointer last was.
    pointers_[pointer] = p;
    if (c.verb == "down") events.PointerDown(pointer, p);
    else events.PointerMove(pointer, p);
    Frames(1);
  } else if (c.verb == "up") {
    // Called for its check alone: an unknown or ambiguous name stops the script, but the release
    // goes to the remembered point, not to this object.
    Named(c.args[0], c.line);
    const int pointer = c.Integer(1, 0);
    auto it = pointers_.find(pointer);
    if (it == pointers_.end()) throw ScenarioError(c.line, "pointer " + std::to_string(pointer) + " is not down");
    events.PointerUp(pointer, it->second);
    pointers_.erase(it);
    Frames(1);
  } else if (c.verb == "key") {
    auto& input = engine_.System<engine::Input>();
    if (c.args[1] == "down") input.PressKey(c.args[0]);
    else input.ReleaseKey(c.args[0]);
    Frames(1);
  } else if (c.verb == "goto") {
    GoTo(c);
  } else if (c.verb == "fight") {
    Fight(c);
  } else if (c.verb == "shot") {
    // Without a taker the shot is reported as skipped and counts neither as passed nor as failed,
    // so the same script runs headless too.
    if (takeShot_) {
      takeShot_(c.args[0]);
      out_ << "line " << c.line << ": shot " << c.args[0] << "\n";
    } else {
      out_ << "line " << c.line << ": shot skipped, no renderer (headless)\n";
    }
  } else if (c.verb == "expect") {
    std::string seen;
    // Expect leaves in seen what it found, which is printed when the expectation fails. Kinds that
    // leave it empty get no bracketed note.
    const bool ok = Expect(c, seen);
    (ok ? passed_ : failed_)++;
    std::string rest;
    for (auto& a : c.args) rest += " " + a;
    out_ << "line " << c.line << ": expect" << rest << ": " << (ok ? "pass" : "FAIL");
    if (!ok && !seen.empty()) out_ << " (" << seen << ")";
    out_ << "\n";
  }
}

// Steers the hero to the object through the touch controls; a walk that
// does not arrive within the time a person would need fails like an expectation.
void ScenarioRunner::GoTo(const ScenarioCommand& c) {
  // Seconds on the engine's own clock, not real time.
  constexpr double kGiveUp = 120;
  engine::SceneObject& target = Named(c.args[0], c.line);
  Autopilot pilot(engine_);
  if (!pilot.Hero()) throw ScenarioError(c.line, "there is no hero to steer");
  // The distance is optional. Without it numbers has no entry at index 1 and Number(1) would
  // throw, so the size is tested first.
  pilot.GoTo(target, c.args.size() > 1 ? c.Number(1) : 1.5f);
  const double start = engine_.time.Elapsed();
  Autopilot::EProgress progress = Autopilot::EProgress::Walking;
  while (progress == Autopilot::EProgress::Walking && engine_.time.Elapsed() - start < kGiveUp) {
    // Steer sets the controls and the frame then acts on them. The loop ends on any progress other
    // than Walking, or when the time is up with progress still Walking, which counts as a failure.
    progress = pilot.Steer();
    Frames(1);
  }
  // Lets go of the controls and runs a frame, so the game takes in the release before the next
  // command.
  pilot.Release();
  Frames(1);
  const bool ok = progress == Autopilot::EProgress::Arrived;
  (ok ? passed_ : failed_)++;
  // The hero is asked for again because it may be gone after the walk; the origin is printed in
  // that case.
  const engine::Vec3 at = pilot.Hero() ? pilot.Hero()->GetTransform().Position() : engine::Vec3(0);
  out_ << "line " << c.line << ": goto " << c.args[0] << ": " << (ok ? "arrived" : "FAIL") << " after "
       << std::lround(engine_.time.Elapsed() - start) << " s at (" << std::lround(at.x) << ", " << std::lround(at.z)
       << ")\n";
}

// Lets the time pass while the hero stands and fights whatever monster or
// orc comes near, through the same controls as a person.
void ScenarioRunner::Fight(const ScenarioCommand& c) {
  constexpr float kRange = 22;
  Autopilot pilot(engine_);
  if (!pilot.Hero()) throw ScenarioError(c.line, "there is no hero to fight with");
  // Fighting lasts for this fixed number of frames and adds to neither count. What came of it is
  // left to later expectations.
  const int frames = static_cast<int>(std::lround(c.Number(0) / engine::SimulatedClock::kFrameTime));
  for (int i = 0; i < frames; ++i) {
    pilot.Fight(kRange);
    Frames(1);
  }
  pilot.Release();
  Frames(1);
}

int RunScenarioFile(engine::Engine& engine, const std::string& file, std::ostream& out,
                    ScenarioRunner::ShotTaker takeShot) {
  std::ifstream in(file);
  if (!in) {
    out << "bad scenario: cannot read " << file << "\n";
    return 2;
  }
  // The whole file is parsed before the runner exists, so a malformed last line stops the script
  // before its first command plays.
  std::vector<ScenarioCommand> commands;
  try {
    commands = ParseScenario(in);
  } catch (const ScenarioError& e) {
    out << "bad scenario: " << file << ": " << e.what() << "\n";
    return 2;
  }
  return ScenarioRunner(engine, out, std::move(takeShot)).Run(commands);
}

namespace {

// Components of a registered type on active objects; of a type with an
// energy field, only those with energy left.
int CountLiving(engine::Engine& engine, const std::string& typeName, int line) {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
  if (!type) throw ScenarioError(line, "unknown component type '" + typeName + "'");
  // Null for a type without such a field, and then each live component counts. FieldInfo's write
  // turns a field into JSON, so it serves here to read the value.
  const engine::FieldInfo* energy = type->FindField("energy");
  int n = 0;
  for (auto& o : engine.AllObjects()) {
    if (!o->ActiveInHierarchy()) continue;
    // The dynamic type must match exactly, so components of a derived type are not counted. The
    // match also comes before the energy read, which needs a component of the type that owns the
    // field.
    for (auto& c : o->Components())
      if (c->IsAlive() && std::type_index(typeid(*c)) == type->type && (!energy || energy->write(*c).get<double>() > 0)) ++n;
  }
  return n;
}

// FIELD is "Type.field", or a field name that the first component carrying it answers.
engine::Json FieldValue(engine::SceneObject& object, const std::string& field, int line) {
  // Splits at the first dot: "A.b.c" gives type "A" and field "b.c". Without a dot typeName stays
  // empty and the loop below accepts any registered type.
  const size_t dot = field.find('.');
  const std::string typeName = dot == std::string::npos ? "" : field.substr(0, dot);
  const std::string name = dot == std::string::npos ? field : field.substr(dot + 1);
  for (auto& c : object.Components()) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(std::type_index(typeid(*c)));
    if (!type || (!typeName.empty() && type->name != typeName)) continue;
    if (const engine::FieldInfo* f = type->FindField(name)) return f->write(*c);
  }
  throw ScenarioError(line, "'" + object.Name() + "' has no field '" + field + "'");
}

}  // namespace

// Position 0 of args holds the kind of expectation, so its operands start at 1. Returns the
// verdict, and throws when the question itself cannot be answered, as for an unknown name.
bool ScenarioRunner::Expect(const ScenarioCommand& c, std::string& seen) {
  const std::string& what = c.args[0];
  if (what == "active" || what == "inactive") {
    const bool active = Named(c.args[1], c.line).ActiveInHierarchy();
    seen = active ? "active" : "inactive";
    return active == (what == "active");
  }
  if (what == "text") {
    auto* text = Named(c.args[1], c.line).GetComponentInChildren<engine::Text>(true);
    if (!text) throw ScenarioError(c.line, Quoted(c.args[1]) + " has no text");
    seen = "\"" + text->text + "\"";
    return text->text == c.args[2];
  }
  if (what == "log") return log_.Contains(c.args[1]);
  if (what == "error") {
    // Recorded before the search, so the final check excuses a matching error even if it is logged
    // later. This expectation itself passes just when the error is already in the log.
    expectedErrors_.push_back(c.args[1]);
    const auto lines = log_.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
      return l.level == engine::LogLevel::Error && l.text.find(c.args[1]) != std::string::npos;
    });
  }
  if (what == "playing") {
    auto* source = Named(c.args[1], c.line).GetComponent<engine::AudioSource>();
    if (!source) throw ScenarioError(c.line, Quoted(c.args[1]) + " has no sound");
    seen = source->IsPlaying() ? "playing" : "silent";
    return source->IsPlaying();
  }
  if (what == "activates") {
    // Random events (a lightning flash) come at times no script should hard-code.
    const int frames = static_cast<int>(std::lround(c.Number(2) / engine::SimulatedClock::kFrameTime));
    // Looks before the first frame and again after each one: 0.5 s means 30 frames and 31 looks.
    // The name is resolved anew each time, as objects can change between frames.
    for (int i = 0; i <= frames; ++i) {
      if (Named(c.args[1], c.line).ActiveInHierarchy()) return true;
      if (i < frames) Frames(1);
    }
    seen = "still inactive";
    return false;
  }
  if (what == "file") return std::filesystem::exists(engine_.Settings().dataFolder / c.args[1]);
  if (what == "timescale") {
    seen = std::to_string(engine_.time.TimeScale());
    return std::abs(engine_.time.TimeScale() - c.Number(1)) < 1e-6;
  }
  if (what == "near") {
    const float d = engine::Distance(Named(c.args[1], c.line).GetTransform().Position(),
                                     Named(c.args[2], c.line).GetTransform().Position());
    seen = "distance " + std::to_string(d);
    return d <= c.Number(3);
  }
  if (what == "count") {
    const int n = CountLiving(engine_, c.args[1], c.line);
    seen = std::to_string(n);
    return n == c.Integer(2, -1);
  }
  if (what == "value") {
    const engine::Json value = FieldValue(Named(c.args[1], c.line), c.args[2], c.line);
    seen = value.dump();
    // Numbers are compared by value within 0.001, so "1" matches 1.0. Strings are compared without
    // JSON quotes, and other values by their JSON text, such as true.
    if (value.is_number()) {
      char* end = nullptr;
      const double want = std::strtod(c.args[3].c_str(), &end);
      return end != c.args[3].c_str() && std::abs(value.get<double>() - want) < 1e-3;
    }
    return (value.is_string() ? value.get<std::string>() : value.dump()) == c.args[3];
  }
  if (what == "slots") {
    auto controllers = engine_.FindComponents<CanvasUI>(true);
    if (controllers.empty()) throw ScenarioError(c.line, "no game controller in the scene");
    std::string keys;
    // A null dicSlot counts as no slots. Keys are joined in the container's order, so the script
    // must list them in that order, as in "a,b"; without an argument it expects none.
    if (const auto& slots = controllers[0]->gameData->dicSlot)
      for (const auto& entry : *slots) keys += (keys.empty() ? "" : ",") + entry.key;
    seen = keys.empty() ? "none" : keys;
    return keys == (c.args.size() > 1 ? c.args[1] : "");
  }
  // Reached by a kind that the parser's table has but no branch above handles, which then counts
  // as failed.
  return false;
}

}  // namespace hammerhold

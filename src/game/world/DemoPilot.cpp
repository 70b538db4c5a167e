/*
 * Plays the story as a list of steps built once in the constructor and run strictly in order. Each
 * frame Tick reports what changed on screen, checks for an ending or a timeout, and otherwise
 * calls the current step until it answers true. Steps keep little state: they look objects up by
 * name each frame and act through the Autopilot, so progress is judged by what the game shows,
 * such as a button, a panel or the active room.
 */
#include "game/world/DemoPilot.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/PnlGameMsgManager.h"
#include "game/units/IPlayer.h"
#include "game/world/MissionCube.h"
#include "game/world/Room.h"

namespace hammerhold {
namespace {

constexpr float kFightRange = 22;  // what comes closer than this is fought on the way
constexpr size_t kMessageShown = 70;
constexpr double kWarReportEvery = 10;
constexpr float kBesideRecruit = 1.2f;     // bodies touch a little farther off
constexpr double kWaitForGive = 1.0;
constexpr float kClearOfRecruits = 5.5f;  // outside every recruit's talk volume

// Answers null both for an absent object and for an inactive one, so callers treat the two alike.
engine::SceneObject* Shown(const engine::Engine& engine, const char* name) {
  engine::SceneObject* o = engine.Find(name);
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

// The start of a long message, cut between two letters (a Turkish letter is
// more than one byte).
std::string Shortened(const std::string& text) {
  if (text.size() <= kMessageShown) return text;
  // A UTF-8 continuation byte has the top bits 10, and the cut moves back while it would fall on
  // one. With a two-byte letter at bytes 69 and 70, end goes from 70 to 69 and the letter is
  // dropped whole.
  size_t end = kMessageShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

}  // namespace

DemoPilot::DemoPilot(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out), pilot_(engine) {
  auto menu = [this] { return pilot_.Controller() && Shown(engine_, "btNew"); };
  // The steps capture this, so the pilot must stay where it was built; the steps of a copy would
  // act on the original.
  steps_.push_back({"menu", "the main menu: New", [this, menu] { return menu() && TapWhenShown("btNew"); }});
  steps_.push_back({"slot", "a new game in the first slot", [this] { return TapWhenShown("btSloat1"); }});
  steps_.push_back({"intro", "the intro flies over the orc fleet; to the question: no, gather troops first",
                    [this] { return TapWhenShown("btNO"); }});
  Mission("tunnel", "RoomTunnel", "DoorTunnel", "DwarfHammer", "MissionCubeDwarf", "DoorTunnelOut");
  Mission("forest", "RoomForest", "DoorForest", "HumanHammer", "MissionCubeHuman", "DoorForestOut");
  Mission("hall", "RoomElf", "DoorElf", "ElfHammer", "MissionCubeElf", "DoorElfOut");
  // Done when the message panel shows, not on arrival, so the result of GoToNamed is ignored.
  steps_.push_back({"gate", "to the gate and out to the battlefield", [this] {
                      if (Shown(engine_, "pnlGameMsgManager")) return true;
                      GoToNamed("Gate", 0.5f, true);
                      return false;
                    }});
  steps_.push_back({"battlefield", "yes: to war", [this] { return TapWhenShown("btOK"); }});
  // Tick runs a step only when there is a controller, so ui needs no check here. The hero walks
  // back to his post only while no foe is within range.
  steps_.push_back({"war", "the war: the hero holds the line behind the army", [this] {
                      CanvasUI* ui = pilot_.Controller();
                      if (ui->lblResult && ui->lblResult->GameObject().ActiveInHierarchy()) return true;
                      if (!pilot_.Fight(kFightRange)) GoToNamed("sphereWarPlane", 2.0f, false);
                      return false;
                    }});
}

// Appends five steps for one mission. The lambdas copy the names they use because they run long
// after these parameters are gone.
void DemoPilot::Mission(const std::string& name, const std::string& room, const std::string& door,
                        const std::string& hammer, const std::string& cube, const std::string& doorBack) {
  // Being near the door is not being through it: only the change of active room ends this step,
  // and the same holds for the way back.
  steps_.push_back({name, "through " + door + " into " + room, [this, door, room] {
                      GoToNamed(door.c_str(), 0.5f, true);
                      return InRoom(room);
                    }});
  steps_.push_back({name + "-hammer", "fetch " + hammer, [this, hammer] {
                      if (TapWhenShown("btHand")) return true;
                      GoToNamed(hammer.c_str(), 0.3f, true);
                      return false;
                    }});
  // The point to back off to is named after the door: "DoorTunnelOut" gives
  // "DoorTunnelOutArrival".
  steps_.push_back({name + "-give", "bring it to " + cube,
                    [this, cube, doorBack] { return Give(cube, doorBack + "Arrival"); }});
  steps_.push_back({name + "-done", "they will join the war", [this] { return TapWhenShown("btOK"); }});
  steps_.push_back({name + "-back", "back through " + doorBack, [this, doorBack] {
                      GoToNamed(doorBack.c_str(), 0.5f, true);
                      return InRoom("RoomMain");
                    }});
}

// Walks up to the nearest recruit (they may have gone after a monster) until
// Give shows. Their talk volumes overlap, and leaving one of them hides Give
// although the hero still stands in another; a hero beside them without the
// button steps back out of them all and comes again, as a person would.
bool DemoPilot::Give(const std::string& cube, const std::string& backOff) {
  if (TapWhenShown("btGive")) return true;
  // Fighting comes before both walking and backing off, as Fight works the same fingers as Steer.
  if (pilot_.Fight(kFightRange)) return false;
  float distance = 0;
  engine::SceneObject* recruit = NearestRecruit(cube, &distance);
  const double now = engine_.time.Elapsed();
  if (backingOff_) {
    engine::SceneObject* point = engine_.Find(backOff);
    // Backing off ends at once if there is no living recruit or no point to walk to; otherwise it
    // takes enough distance from the nearest recruit, or arrival at the point.
    bool out = !recruit || !point || distance > kClearOfRecruits;
    if (!out) {
      pilot_.GoTo(*point, 0.5f);
      out = pilot_.Steer() == Autopilot::EProgress::Arrived;
    }
    if (out) {
      backingOff_ = false;
      // Restarts the wait, so the time spent backing off does not count as standing beside a
      // recruit.
      besideSince_ = now;
    }
    return false;
  }
  // With no living recruit found, the hero heads for the cube itself.
  if (!recruit) {
    GoToNamed(cube.c_str(), 0.3f, false);
    return false;
  }
  pilot_.GoTo(*recruit, kBesideRecruit);
  if (pilot_.Steer() != Autopilot::EProgress::Arrived) {
    // Moves forward on each frame still spent walking, so the wait counts from the last of them:
    // if that was at 20.0 s, the step back comes once the clock passes 21.0 s without a button.
    besideSince_ = now;
  } else if (now - besideSince_ > kWaitForGive) {
    Say("no Give button beside the recruits: a step back, and again");
    backingOff_ = true;
  }
  return false;
}

bool DemoPilot::TapWhenShown(const char* name) {
  engine::SceneObject* button = Shown(engine_, name);
  if (!button) return false;
  // A finger stays down until it is lifted, so without this the hero would keep the last walk and
  // turn input after the tap.
  pilot_.Release();
  return pilot_.Tap(*button);
}

// Walks on towards the named object, fighting what comes near on the way;
// true once there.
bool DemoPilot::GoToNamed(const char* name, float within, bool fight) {
  // When Fight returns true it has already steered the hero this frame; a Steer call on top would
  // pull the same fingers another way.
  if (fight && pilot_.Fight(kFightRange)) return false;
  engine::SceneObject* target = engine_.Find(name);
  if (!target) return true;  // gone: walked through it
  pilot_.GoTo(*target, within);
  // Steer also reports arrival when the target is inactive, so true does not prove that the hero
  // stands beside it. A lost hero counts as not there yet.
  return pilot_.Steer() == Autopilot::EProgress::Arrived;
}

// Gives null when the cube, the hero or a living recruit is missing. In the first two cases
// distance is left untouched, so callers must test the pointer before using it.
engine::SceneObject* DemoPilot::NearestRecruit(const std::string& cubeName, float* distance) const {
  engine::SceneObject* cubeObject = engine_.Find(cubeName);
  MissionCube* cube = cubeObject ? cubeObject->GetComponent<MissionCube>() : nullptr;
  Player* hero = pilot_.Hero();
  if (!cube || !hero) return nullptr;
  engine::SceneObject* nearest = nullptr;
  float best = 1e9f;
  for (auto& recruit : cube->listIPlayer) {
    if (!recruit || recruit->energy <= 0) continue;
    // Height counts here, unlike in the Autopilot's own flat distances.
    const float d = glm::length(recruit->GetTransform().Position() - hero->GetTransform().Position());
    if (d < best) best = d, nearest = &recruit->GameObject();
  }
  if (distance) *distance = best;
  return nearest;
}

bool DemoPilot::InRoom(const std::string& room) const {
  CanvasUI* ui = pilot_.Controller();
  return ui && ui->activeRoom && ui->activeRoom->GameObject().Name() == room;
}

void DemoPilot::Say(const std::string& text) {
  char stamp[32];
  // The width of six keeps the stamps aligned: 12.34 seconds prints as "[  12.3 s] ".
  std::snprintf(stamp, sizeof stamp, "[%6.1f s] ", engine_.time.Elapsed());
  out_ << stamp << text << std::endl;
}

// What the game shows, as it changes: rooms, messages, the war, the end.
void DemoPilot::Watch() {
  CanvasUI* ui = pilot_.Controller();
  if (!ui) return;
  const std::string room = ui->activeRoom ? ui->activeRoom->GameObject().Name() : "";
  if (room != lastRoom_ && ui->player) Say("in " + room);
  // Remembered only while there is a hero, so a room that was already active before he existed is
  // still announced once he does.
  if (ui->player) lastRoom_ = room;
  PnlGameMsgManager* panel = ui->pnlGameMsgManager.Get();
  std::string message;
  if (panel && panel->GameObject().ActiveInHierarchy() && panel->lblGameMessage) message = panel->lblGameMessage->text;
  if (message != lastMessage_ && !message.empty()) Say("message: \"" + Shortened(message) + "\"");
  // Cleared when the panel hides, so the same message shown a second time is reported again.
  lastMessage_ = message;
  if (ui->IsStartWar() && !sawWar_)
    Say("the war has begun: " + std::to_string(ui->listBasePlayer.Entries().size()) + " on our side, " +
        std::to_string(ui->listEnemyWarrior.Entries().size()) + " orcs");
  sawWar_ = ui->IsStartWar();
  // How the war goes, every few seconds.
  if (sawWar_ && engine_.time.Elapsed() >= nextWarReport_) {
    // The first report falls due on the frame the war is first seen, as the due time starts at
    // zero. A war seen at 300 s is reported then, and next from 310 s on.
    nextWarReport_ = engine_.time.Elapsed() + kWarReportEvery;
    const float hero = ui->player ? ui->player->energy : 0;
    Say("the war: " + std::to_string(ui->listBasePlayer.Count()) + " on our side, " +
        std::to_string(ui->listEnemyWarrior.Count()) + " orcs, the hero at " + std::to_string(static_cast<int>(hero)));
  }
}

// The order matters: Watch goes first so that the last changes are still printed, and a result on
// screen is taken before the time limit, so a victory on a late frame still counts.
std::optional<int> DemoPilot::Tick() {
  Watch();
  CanvasUI* ui = pilot_.Controller();
  if (ui && ui->lblResult && ui->lblResult->GameObject().ActiveInHierarchy()) {
    // Victory is recognised by comparing the label with the language manager's own text; without a
    // manager the result counts as defeat.
    const bool won = ui->LManager() && ui->lblResult->text == ui->LManager()->Victory;
    Say(std::string(won ? "victory" : "defeat") + ": \"" + ui->lblResult->text + "\"");
    pilot_.Release();
    return won ? 0 : 1;
  }
  if (engine_.time.Elapsed() > kGiveUp) {
    Say("the story did not end in time; stuck at step '" + (current_ < steps_.size() ? steps_[current_].name : "") + "'");
    return 1;
  }
  // With all steps done, Tick keeps waiting for the result or the time limit.
  if (current_ >= steps_.size()) return std::nullopt;
  // Announces a step once, before its first act. This does not wait for a controller, but the act
  // below does.
  if (!begun_) {
    Say("step: " + steps_[current_].say);
    if (onStep) onStep(steps_[current_].name);
    begun_ = true;
  }
  // At most one step finishes per frame. The next one starts a frame later, after the game has had
  // its input phase to react to a tap.
  if (ui && steps_[current_].act()) {
    ++current_;
    begun_ = false;
  }
  return std::nullopt;
}

}  // namespace hammerhold

#pragma once
// A monkey player for the main scene: random touches, drags and button presses
// through the real pointer path, door walks, and a save folder that now and
// then refuses writes, for a length of game time with a fixed seed. After
// every action it checks what must always hold and keeps the first faults.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "game/controller/CanvasUI.h"

namespace hammerhold::testing {

class FailingSink;

struct MonkeyFigures {
  int64_t actions = 0;
  int64_t presses = 0;
  int64_t goTos = 0;       // walks by the autopilot to a door, the gate, a hammer or a recruit
  int64_t arrivals = 0;    // those that got there
  int64_t doorWalks = 0;   // room changes
  int64_t wars = 0;
  int64_t saveFaults = 0;
  int64_t savesSeen = 0;  // changes of edxy.dat seen between actions
  std::set<std::string> roomsVisited;
  std::set<std::string> buttonsPressed;
  // Scene objects and live heap bytes between wars: the most in the first
  // minute of such play, the most after it; and the most objects in a war.
  size_t objectsAtMinute = 0, objectsPeak = 0, objectsInWarPeak = 0;
  int64_t heapAtMinute = 0, heapPeak = 0;
  // Resident memory: the most in the first minute, the most after it, and
  // the most up to 1, 10 and 60 minutes of game time.
  int64_t rssAtMinuteKb = 0, rssPeakKb = 0;
  std::map<int, int64_t> rssPeakKbUpToMinute;
};

class Monkey {
 public:
  Monkey(std::filesystem::path dataFolder, uint32_t seed);
  ~Monkey();

  // Plays until `seconds` of game time have passed or a fault is found.
  void Play(double seconds);

  const std::vector<std::string>& Faults() const { return faults_; }
  const MonkeyFigures& Figures() const { return figures_; }

 private:
  enum class SaveFault { None, Full, Unwritable };

  void Frames(int count);
  void Act();
  void Press(engine::SceneObject& button);
  void Drag(engine::Vec2 from, int moves);
  void Tap(engine::Vec2 at);
  void PressAButton();
  void GoSomewhere();
  void SwitchSlot();
  void ToggleSaveFault();

  void Check();
  void CheckRegistry();
  template <class T>
  void CheckList(const char* name, const UnitList<T>& list);
  void CheckFiles();
  void CheckBounds();
  void Fault(const std::string& what);

  std::vector<engine::SceneObject*> ShownButtons() const;
  engine::SceneObject* Shown(const std::string& name) const;
  bool Playing() const;
  engine::Rect Screen() const;
  engine::Vec2 RandomPoint(const engine::Rect& r);
  int Random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  std::filesystem::path folder_;
  std::mt19937 rng_;
  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
  CanvasUI* canvas_ = nullptr;
  std::shared_ptr<FailingSink> sink_;
  SaveFault saveFault_ = SaveFault::None;
  double faultEnds_ = 0;
  bool faultWasOn_ = false;
  bool warOn_ = false;
  double time_ = 0;
  double restTime_ = 0;  // game time played between wars
  double lastBoundsCheck_ = 0;

  std::vector<uint8_t> lastSave_;  // edxy.dat as last read whole
  std::set<std::string> slotsSeen_;
  std::set<const void*> everListed_;
  std::vector<std::string> faults_;
  MonkeyFigures figures_;
};

}  // namespace hammerhold::testing

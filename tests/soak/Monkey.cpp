#include "soak/Monkey.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator interface; GCC ships the runtime but not this header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "engine/core/Clock.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SaveFiles.h"
#include "game/data/SaveFormat.h"
#include "game/hero/Player.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/IPlayer.h"
#include "game/ui/PnlGameMsgManager.h"
#include "game/units/Monster.h"
#include "game/world/Autopilot.h"
#include "game/world/Door.h"
#include "game/world/Gate.h"
#include "game/world/MissionCube.h"
#include "game/world/MissionObject.h"
#include "game/world/Room.h"
#include "support/TempDir.h"

namespace hammerhold::testing {

// A disk that is full for as long as `full` is set: every write fails as write(2) would.
class FailingSink : public FileSink {
 public:
  bool full = false;

 protected:
  ssize_t WriteSome(int fd, const uint8_t* data, size_t length, size_t offset) override {
    if (!full) return FileSink::WriteSome(fd, data, length, offset);
    errno = ENOSPC;
    return -1;
  }
};

namespace {

constexpr double kFrame = engine::SimulatedClock::kFrameTime;
constexpr double kMinute = 60;
constexpr float kFightRange = 6;  // what comes this near on a walk is fought first

// A figure of /proc/self/status, in kB.
int64_t StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
  return 0;
}

int64_t ResidentKb() { return StatusKb("VmRSS:"); }

// Bytes the program holds allocated now; the sanitizers' own count where one
// runs, as its quarantine keeps freed memory resident. mimalloc counts no live
// bytes in release builds, so there the heap is the resident anonymous memory.
int64_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(HH_MIMALLOC)
  return StatusKb("RssAnon:") << 10;
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<int64_t>(m.uordblks + m.hblkhd);
#endif
}

std::optional<std::vector<uint8_t>> ReadIfThere(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) return std::nullopt;
  return ReadBytes(file);
}

engine::EngineSettings Settings(const std::filesystem::path& folder) {
  engine::EngineSettings s;
  s.dataFolder = folder;
  return s;
}

}  // namespace

Monkey::Monkey(std::filesystem::path dataFolder, uint32_t seed)
    : folder_(std::move(dataFolder)), rng_(seed), engine_(std::make_unique<engine::Engine>(Settings(folder_))) {
  engine_->Adopt(engine::SceneLoader::LoadFile(std::filesystem::path(HH_ASSET_DIR) / "scenes/main.json"));
  canvas_ = engine_->FindIncludingInactive("Canvas")->GetComponent<CanvasUI>();
  sink_ = std::make_shared<FailingSink>();
  canvas_->saveFiles = std::make_unique<SaveFiles>(folder_, sink_);
  Frames(1);
}

Monkey::~Monkey() = default;

void Monkey::Play(double seconds) {
  while (time_ < seconds && faults_.empty()) {
    Act();
    ++figures_.actions;
    Check();
  }
}

void Monkey::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    engine_->Frame(kFrame);
    time_ += kFrame;
    CheckRegistry();
  }
}

void Monkey::Act() {
  if (saveFault_ != SaveFault::None && time_ >= faultEnds_) ToggleSaveFault();
  const int pick = Random(100);
  if (pick < 35) {
    PressAButton();
  } else if (pick < 55) {
    if (engine::SceneObject* stick = Shown("pnlJoystick"))
      Drag(RandomPoint(*stick->GetComponent<engine::RectTransform>()->ScreenRect()), 5 + Random(60));
  } else if (pick < 70) {
    Drag(RandomPoint(Screen()), 2 + Random(30));
  } else if (pick < 80) {
    Tap(RandomPoint(Screen()));
  } else if (pick < 87) {
    GoSomewhere();
  } else if (pick < 92) {
    SwitchSlot();
  } else if (pick < 94) {
    if (saveFault_ == SaveFault::None) ToggleSaveFault();
  } else {
    Frames(1 + Random(240));  // let the intro, a fight or a message run on
  }
  if (canvas_->activeRoom) figures_.roomsVisited.insert(canvas_->activeRoom->GameObject().Name());
  if (canvas_->isStartWar && !warOn_) ++figures_.wars;
  warOn_ = canvas_->isStartWar;
}

// Home is always shown in play; pressed as often as the rest, no intro would end.
void Monkey::PressAButton() {
  auto buttons = ShownButtons();
  if (!Chance(0.2))
    std::erase_if(buttons, [](engine::SceneObject* b) { return b->Name() == "btHome"; });
  if (!buttons.empty()) Press(*buttons[size_t(Random(int(buttons.size())))]);
}

void Monkey::Press(engine::SceneObject& button) {
  figures_.buttonsPressed.insert(button.Name());
  if (std::getenv("HH_MONKEY_TRACE")) {
    std::cerr << time_ << " press " << button.Name() << " (active " << canvas_->activeSlot.value_or("-") << ", memory";
    if (canvas_->gameData->dicSlot) for (auto& e : *canvas_->gameData->dicSlot) std::cerr << " " << e.key;
    std::cerr << ")\n";
  }
  ++figures_.presses;
  Tap(button.GetComponent<engine::RectTransform>()->ScreenRect()->Center());
}

void Monkey::Tap(engine::Vec2 at) {
  auto& events = engine_->System<engine::EventSystem>();
  events.PointerDown(0, at);
  Frames(1);
  events.PointerUp(0, at);
  Frames(1);
}

// A second finger now and then, as a thumb on the stick and one on the screen.
void Monkey::Drag(engine::Vec2 from, int moves) {
  auto& events = engine_->System<engine::EventSystem>();
  const int pointer = Chance(0.2) ? 1 : 0;
  engine::Vec2 at = from;
  events.PointerDown(pointer, at);
  Frames(1);
  const engine::Vec2 step(std::uniform_real_distribution<float>(-12, 12)(rng_),
                          std::uniform_real_distribution<float>(-12, 12)(rng_));
  for (int i = 0; i < moves; ++i) {
    at += step;
    events.PointerMove(pointer, at);
    Frames(1);
  }
  events.PointerUp(pointer, at);
  Frames(1);
}

// A random walk seldom finds a door, the gate, a hammer or a recruit: the
// autopilot walks there through the controls, fighting what comes near, until
// it arrives, the hero falls, a question or the menu comes up, or a minute
// has gone. An open question covers the screen's middle: it is answered first.
void Monkey::GoSomewhere() {
  Player* hero = canvas_->player.Get();
  auto asking = [&] { return canvas_->pnlGameMsgManager->GameObject().ActiveInHierarchy(); };
  if (!hero || !hero->GameObject().ActiveInHierarchy() || hero->energy <= 0 || !Playing() || asking()) return;
  struct Place {
    engine::SceneObject* object;
    float within;
  };
  // By kind first, so that the many recruits do not crowd out the doors.
  std::vector<std::vector<Place>> kinds(4);
  for (Door* d : engine_->FindComponents<Door>()) kinds[0].push_back({&d->GameObject(), 0.5f});
  for (Gate* g : engine_->FindComponents<Gate>()) kinds[1].push_back({&g->GameObject(), 0.5f});
  for (MissionObject* m : engine_->FindComponents<MissionObject>()) kinds[2].push_back({&m->GameObject(), 0.3f});
  for (MissionCube* c : engine_->FindComponents<MissionCube>())
    for (const auto& recruit : c->listIPlayer)
      if (recruit) kinds[3].push_back({&recruit->GameObject(), 1.5f});
  std::erase_if(kinds, [](const std::vector<Place>& k) { return k.empty(); });
  if (kinds.empty()) return;
  const std::vector<Place>& places = kinds[size_t(Random(int(kinds.size())))];
  const Place& place = places[size_t(Random(int(places.size())))];
  const std::string name = place.object->Name();
  const Room* before = canvas_->activeRoom.Get();
  ++figures_.goTos;
  Autopilot pilot(*engine_);
  pilot.GoTo(*place.object, place.within);
  const char* end = "gave up";
  for (const double giveUp = time_ + 60; time_ < giveUp && faults_.empty(); Frames(1)) {
    if (!Playing()) {
      end = "controls gone";
      break;
    }
    if (asking()) {  // the gate's question: there
      end = "arrived";
      break;
    }
    if (pilot.Fight(kFightRange)) continue;
    const Autopilot::EProgress progress = pilot.Steer();
    if (progress != Autopilot::EProgress::Walking) {
      end = progress == Autopilot::EProgress::Arrived ? "arrived" : "hero lost";
      break;
    }
  }
  pilot.Release();
  Frames(1);
  if (end == std::string_view("arrived")) ++figures_.arrivals;
  if (std::getenv("HH_MONKEY_TRACE")) std::cerr << time_ << " walk to " << name << ": " << end << "\n";
  if (canvas_->activeRoom.Get() != before) ++figures_.doorWalks;
}

// Home, then New or Load, then a slot: each press only if its button is shown.
void Monkey::SwitchSlot() {
  static const char* const kSlots[] = {"btSloat1", "btSloat2", "btSloat3"};
  for (const char* name : {"btHome", Chance(0.5) ? "btNew" : "btLoad", kSlots[Random(3)], "btOK"})
    if (engine::SceneObject* b = Shown(name)) Press(*b);
}

// A full disk, or folders where the files' temporaries must go, for a while.
void Monkey::ToggleSaveFault() {
  const std::filesystem::path blockers[] = {folder_ / "edxy.dat.tmp", folder_ / "ads.dat.tmp"};
  if (saveFault_ == SaveFault::None) {
    saveFault_ = Chance(0.5) ? SaveFault::Full : SaveFault::Unwritable;
    if (saveFault_ == SaveFault::Full) sink_->full = true;
    else
      for (const auto& b : blockers) std::filesystem::create_directory(b);  // nothing is written there, not even by root
    faultEnds_ = time_ + 2 + Random(20);
    ++figures_.saveFaults;
  } else {
    sink_->full = false;
    for (const auto& b : blockers) std::filesystem::remove(b);
    saveFault_ = SaveFault::None;
  }
}

void Monkey::Check() {
  CheckFiles();
  CheckBounds();
}

void Monkey::Fault(const std::string& what) {
  std::ostringstream s;
  s << "at " << time_ << " s of game time, action " << figures_.actions << ": " << what;
  if (faults_.size() < 10) faults_.push_back(s.str());
}

void Monkey::CheckRegistry() {
  CheckList("listBasePlayer", canvas_->listBasePlayer);
  CheckList("listEnemyWarrior", canvas_->listEnemyWarrior);
  CheckList("listMonsters", canvas_->listMonsters);
}

// Every entry a living unit, listed once; the search as a plain walk finds it.
template <class T>
void Monkey::CheckList(const char* name, const UnitList<T>& list) {
  auto lock = list.Acquire();
  std::set<const T*> seen;
  for (const engine::Ref<T>& r : list.Entries()) {
    const T* unit = r.Get();
    if (!unit) return Fault(std::string(name) + " lists a destroyed unit");
    if (unit->GameObject().IsDestroying()) return Fault(std::string(name) + " lists a unit being destroyed");
    if (!seen.insert(unit).second) return Fault(std::string(name) + " lists a unit twice");
    everListed_.insert(unit);
  }
  // A unit once listed that lives on in play is still listed.
  for (const T* unit : engine_->FindComponents<T>())
    if (everListed_.count(unit) && !seen.count(unit) && unit->energy > 0 && !unit->GameObject().IsDestroying())
      return Fault(std::string(name) + " lost the living " + unit->GameObject().Name());
  for (int q = 0; q < 2; ++q) {
    const engine::Vec3 from(std::uniform_real_distribution<float>(-60, 360)(rng_), 0,
                            std::uniform_real_distribution<float>(-60, 60)(rng_));
    const float limit = q == 0 ? 1e9f : std::uniform_real_distribution<float>(0, 40)(rng_);
    const T* best = nullptr;
    float bestDistance = limit;
    for (const engine::Ref<T>& r : list.Entries()) {
      const float d = engine::Distance(r->GetTransform().Position(), from);
      if (d < bestDistance) best = r.Get(), bestDistance = d;
    }
    const auto found = list.FindNearest(from, limit);
    if ((found ? found->unit : nullptr) != best || (best && found->distance != bestDistance))
      return Fault(std::string(name) + " search answered otherwise than a walk of the list");
  }
}

void Monkey::CheckFiles() {
  if (const auto save = ReadIfThere(folder_ / "edxy.dat")) {
    try {
      const GameData data = DecodeGameData(*save);
      std::set<std::string> slots;
      if (data.dicSlot)
        for (const auto& entry : *data.dicSlot) slots.insert(entry.key);
      for (const std::string& s : slotsSeen_)
        if (!slots.count(s)) Fault("edxy.dat lost the slot " + s + " (" + std::to_string(slots.size()) + " slots left)");
      if (std::getenv("HH_MONKEY_TRACE") && slots != slotsSeen_) {
        std::cerr << time_ << " slots:";
        for (auto& x : slots) std::cerr << " " << x;
        std::cerr << "\n";
      }
      slotsSeen_ = slots;
    } catch (const std::exception& e) {
      Fault(std::string("edxy.dat does not read: ") + e.what());
    }
    if (saveFault_ != SaveFault::None && *save != lastSave_ && !lastSave_.empty())
      Fault("edxy.dat changed while no save could be written");
    if (*save != lastSave_) ++figures_.savesSeen;
    lastSave_ = *save;
  } else if (!lastSave_.empty()) {
    Fault("edxy.dat is gone");
  }
  if (const auto ads = ReadIfThere(folder_ / "ads.dat")) {
    try {
      DecodeAdsData(*ads);
    } catch (const std::exception& e) {
      Fault(std::string("ads.dat does not read: ") + e.what());
    }
  }
  // A failed save is logged; any other error is a fault. The log is kept short over hours of play.
  if (saveFault_ == SaveFault::None && !faultWasOn_)
    for (const engine::LogLine& line : log_.Lines())
      if (line.level == engine::LogLevel::Error) Fault("error in the log: " + line.text);
  faultWasOn_ = saveFault_ != SaveFault::None;
  log_.Clear();
}

// Units come and go; between wars, after their first minute, the scene and the
// live heap hold still. A war brings both armies, and each yes at the gate
// brings them again, until a slot is chosen.
void Monkey::CheckBounds() {
  const size_t objects = engine_->AllObjects().size();
  const int64_t heap = LiveHeapBytes();
  const int64_t rss = ResidentKb();
  for (const int minute : {1, 10, 60})
    if (time_ <= minute * kMinute)
      figures_.rssPeakKbUpToMinute[minute] = std::max(figures_.rssPeakKbUpToMinute[minute], rss);
  if (time_ < kMinute) figures_.rssAtMinuteKb = std::max(figures_.rssAtMinuteKb, rss);
  else figures_.rssPeakKb = std::max(figures_.rssPeakKb, rss);
  const double since = time_ - lastBoundsCheck_;
  lastBoundsCheck_ = time_;
  if (canvas_->isStartWar) {
    figures_.objectsInWarPeak = std::max(figures_.objectsInWarPeak, objects);
    return;
  }
  restTime_ += since;
  if (restTime_ < kMinute) {
    figures_.objectsAtMinute = std::max(figures_.objectsAtMinute, objects);
    figures_.heapAtMinute = std::max(figures_.heapAtMinute, heap);
    return;
  }
  figures_.objectsPeak = std::max(figures_.objectsPeak, objects);
  figures_.heapPeak = std::max(figures_.heapPeak, heap);
  if (objects > 2 * figures_.objectsAtMinute + 200)
    Fault("the scene grew to " + std::to_string(objects) + " objects from " + std::to_string(figures_.objectsAtMinute));
  if (heap > 2 * figures_.heapAtMinute + (32 << 20))
    Fault("the live heap grew to " + std::to_string(heap >> 20) + " MiB from " + std::to_string(figures_.heapAtMinute >> 20));
}

std::vector<engine::SceneObject*> Monkey::ShownButtons() const {
  std::vector<engine::SceneObject*> shown;
  for (engine::Button* b : engine_->FindComponents<engine::Button>()) {
    auto* rect = b->GameObject().GetComponent<engine::RectTransform>();
    if (b->interactable && rect && rect->ScreenRect()) shown.push_back(&b->GameObject());
  }
  return shown;
}

engine::SceneObject* Monkey::Shown(const std::string& name) const {
  for (engine::SceneObject* o : ShownButtons())
    if (o->Name() == name) return o;
  engine::SceneObject* o = engine_->FindIncludingInactive(name);
  if (o && o->ActiveInHierarchy() && o->GetComponent<engine::RectTransform>() &&
      o->GetComponent<engine::RectTransform>()->ScreenRect())
    return o;
  return nullptr;
}

// The controls are shown and the game is not paused under the menu.
bool Monkey::Playing() const {
  return Shown("pnlJoystick") && !canvas_->pnlMain->ActiveInHierarchy() && engine_->time.TimeScale() > 0;
}

engine::Rect Monkey::Screen() const {
  auto* rect = canvas_->GameObject().GetComponent<engine::RectTransform>();
  if (rect && rect->ScreenRect()) return *rect->ScreenRect();
  return engine::Rect{{0, 0}, {1280, 720}};
}

engine::Vec2 Monkey::RandomPoint(const engine::Rect& r) {
  return {r.min.x + std::uniform_real_distribution<float>(0, 1)(rng_) * r.size.x,
          r.min.y + std::uniform_real_distribution<float>(0, 1)(rng_) * r.size.y};
}

}  // namespace hammerhold::testing

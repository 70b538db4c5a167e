#include "game/world/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/JosytickUI.h"
#include "game/hero/Player.h"
#include "game/hero/PlayerMove.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"
#include "game/world/NavGraph.h"

namespace hammerhold {
namespace {

constexpr float kWaypointReach = 1.2f;
constexpr float kSwordReach = 2.2f;
constexpr float kSwingInterval = 0.45f;  // a little longer than the swing clip's start
constexpr float kShotInterval = 0.8f;    // about the bow clip's length
constexpr double kStuckAfter = 1.5;      // seconds without making half a unit of way
constexpr double kSidestepFor = 0.8;
constexpr int kTapFinger = 13;
constexpr float kJump = 4;               // farther than a frame's walk

float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

// Signed degrees from the hero's forward to the direction of `point`, positive to the right.
float AngleTo(const engine::Transform& hero, engine::Vec3 point) {
  const engine::Vec3 f = hero.Forward();
  const engine::Vec3 d = point - hero.Position();
  if (d.x * d.x + d.z * d.z < 1e-6f) return 0;
  float a = glm::degrees(std::atan2(d.x, d.z) - std::atan2(f.x, f.z));
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

template <class T>
T* FirstActive(const engine::Engine& engine) {
  auto found = engine.FindComponents<T>();
  return found.empty() ? nullptr : found[0];
}

engine::RectTransform* AreaOf(engine::Component* c) {
  return c ? c->GameObject().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine) : engine_(engine) {}

Autopilot::~Autopilot() = default;

CanvasUI* Autopilot::Controller() const { return FirstActive<CanvasUI>(engine_); }

Player* Autopilot::Hero() const {
  CanvasUI* ui = Controller();
  return ui ? ui->player.Get() : nullptr;
}

// A finger goes down at the area's centre, well inside it, and drags to the
// point, which may lie on the area's edge (the controls' full input).
void Autopilot::Touch(Finger& finger, engine::RectTransform* area, engine::Vec2 fraction) {
  if (!area || !area->ScreenPosition()) return;
  const engine::Vec2 half = area->Size() * 0.5f * area->GetCanvas()->ScaleFactor();
  const engine::Vec2 point = *area->ScreenPosition() + fraction * half;
  auto& events = engine_.System<engine::EventSystem>();
  if (!finger.down) {
    events.PointerDown(finger.id, *area->ScreenPosition());
    finger.down = true;
    events.PointerMove(finger.id, point);
  } else if (point != finger.at) {
    events.PointerMove(finger.id, point);
  }
  finger.at = point;
}

void Autopilot::Lift(Finger& finger) {
  if (!finger.down) return;
  engine_.System<engine::EventSystem>().PointerUp(finger.id, finger.at);
  finger.down = false;
}

void Autopilot::Release() {
  Lift(walk_);
  Lift(turn_);
}

void Autopilot::GoTo(const engine::SceneObject& target, float within) {
  // Told again each frame: the path and the stuck watch carry on.
  if (target_.Get() == &target && within_ == within) return;
  target_ = const_cast<engine::SceneObject*>(&target);
  within_ = within;
  path_.clear();
  progressTime_ = engine_.time.Elapsed();
  if (Player* hero = Hero()) progressAt_ = hero->GetTransform().Position();
}

void Autopilot::Head(engine::Vec3 point, bool slowNear) {
  Player* hero = Hero();
  const engine::Transform& t = hero->GetTransform();
  const float angle = AngleTo(t, point);
  // The stick turns at most 67.5 degrees a second; ease off near the heading.
  const float turn = std::clamp(angle / 25.0f, -1.0f, 1.0f);
  if (std::abs(turn) < 0.02f) Lift(turn_);
  else Touch(turn_, AreaOf(FirstActive<JosytickUI>(engine_)), engine::Vec2(turn, 0));
  float forward = std::abs(angle) < 70 ? std::cos(glm::radians(angle)) : 0.0f;
  if (slowNear) forward *= std::clamp(FlatDistance(t.Position(), point) / 2.0f, 0.2f, 1.0f);
  float side = 0;
  if (engine_.time.Elapsed() < sidestepUntil_) side = sidestep_, forward = std::max(forward, 0.3f);
  if (forward <= 0 && side == 0) Lift(walk_);
  else Touch(walk_, AreaOf(FirstActive<PlayerMove>(engine_)), engine::Vec2(side, forward));
}

void Autopilot::CheckStuck(engine::Vec3 at) {
  const double now = engine_.time.Elapsed();
  if (FlatDistance(at, progressAt_) > 0.5f) {
    progressAt_ = at;
    progressTime_ = now;
    return;
  }
  if (now - progressTime_ < kStuckAfter || now < sidestepUntil_) return;
  // Something stands in the way (often another unit): step aside, then plan again.
  sidestep_ = -sidestep_;
  sidestepUntil_ = now + kSidestepFor;
  progressTime_ = now;
  path_.clear();
}

Autopilot::EProgress Autopilot::Steer() {
  Player* hero = Hero();
  if (!hero || hero->energy <= 0) {
    Release();
    return EProgress::Lost;
  }
  engine::SceneObject* target = target_.Get();
  const engine::Vec3 at = hero->GetTransform().Position();
  if (!target || !target->ActiveInHierarchy() || FlatDistance(at, target->GetTransform().Position()) <= within_) {
    Lift(walk_);
    Lift(turn_);
    return EProgress::Arrived;
  }
  // A door or an answer moved the hero: the old path starts elsewhere.
  if (FlatDistance(at, lastAt_) > kJump) path_.clear();
  lastAt_ = at;
  if (path_.empty()) path_ = FindPath(engine_, at, target->GetTransform().Position());
  path_.back() = target->GetTransform().Position();  // the target may move
  // Skip waypoints reached, and the first one when the second is nearer (already past it).
  while (path_.size() > 1 && (FlatDistance(at, path_.front()) < kWaypointReach ||
                               FlatDistance(at, path_[1]) < FlatDistance(path_.front(), path_[1])))
    path_.erase(path_.begin());
  CheckStuck(at);
  Head(path_.front(), path_.size() == 1);
  return EProgress::Walking;
}

bool Autopilot::Fight(float range) {
  CanvasUI* ui = Controller();
  Player* hero = Hero();
  if (!ui || !hero || hero->energy <= 0) return false;
  const engine::Vec3 at = hero->GetTransform().Position();
  engine::Component* nearest = nullptr;
  float best = range;
  auto consider = [&](engine::Component* unit, float energy) {
    if (!unit || energy <= 0) return;
    const float d = FlatDistance(at, unit->GetTransform().Position());
    if (d < best) best = d, nearest = unit;
  };
  for (auto& m : ui->listMonsters.Entries()) consider(m.Get(), m ? m->energy : 0);
  for (auto& e : ui->listEnemyWarrior.Entries()) consider(e.Get(), e ? e->energy : 0);
  if (!nearest) {
    Lift(walk_);
    Lift(turn_);
    return false;
  }
  // Stand and face the foe: arrows while it comes (they fell a monster in
  // one or two), the sword once it is at arm's length.
  const engine::Vec3 foe = nearest->GetTransform().Position();
  Lift(walk_);
  const float angle = AngleTo(hero->GetTransform(), foe);
  if (std::abs(angle) > 2) Touch(turn_, AreaOf(FirstActive<JosytickUI>(engine_)),
                                engine::Vec2(std::clamp(angle / 25.0f, -1.0f, 1.0f), 0));
  else Lift(turn_);
  swingCooldown_ -= engine_.time.DeltaTime();
  if (swingCooldown_ > 0) return true;
  if (best <= kSwordReach && ui->btSword) {
    swingCooldown_ = kSwingInterval;
    Tap(ui->btSword->GameObject());
  } else if (std::abs(angle) < 4 && ui->btArrow) {
    swingCooldown_ = kShotInterval;
    Tap(ui->btArrow->GameObject());
  }
  return true;
}

bool Autopilot::Tap(const engine::SceneObject& button) {
  if (!button.ActiveInHierarchy()) return false;
  auto* rect = button.GetComponent<engine::RectTransform>();
  if (!rect || !rect->ScreenRect()) return false;
  // Down and up in one frame: a quick tap.
  const engine::Vec2 centre = rect->ScreenRect()->Center();
  auto& events = engine_.System<engine::EventSystem>();
  events.PointerDown(kTapFinger, centre);
  events.PointerUp(kTapFinger, centre);
  return true;
}

}  // namespace hammerhold

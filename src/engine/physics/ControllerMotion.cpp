// How a character controller moves: across and down, as sweeps of its
// capsule, each sliding along what it strikes; when something stands in the
// way, once more as up, across and down, to step onto it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BodyCores.h"
#include "engine/physics/FlatGroundMove.h"
#include "engine/physics/MoveRules.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {

using namespace moverules;
constexpr float kCeiling = -0.5f;  // normals pointing further down than this are a ceiling
constexpr float kEdgeProbe = 0.02f;  // how far past an edge its top is looked for

struct SweepHit {
  float distance = 0;
  Vec3 normal{0, 1, 0};
  Vec3 point{0, 0, 0};
  const PhysicsBody* body = nullptr;
  bool flatTop = false;  // the top of a box solved exactly, straight down
};

// Whether `other` can stand in the way of `self`. A controller disabled
// earlier in this step is out of the way already.
bool Blocks(const PhysicsBody& self, const btBroadphaseProxy* proxy) {
  const PhysicsBody* other = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return other != &self && !other->isTrigger && other->owner != self.owner && ColliderActive(*other);
}

// The nearest solid thing in the way. What the capsule moves away from is
// not in the way, so a controller that touches something can always leave it.
struct SolidInWay final : btCollisionWorld::ClosestConvexResultCallback {
  SolidInWay(const PhysicsBody& self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self(self), dir(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(self, proxy) && !LandOnFlatTop(*BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
  }

  // Going straight down onto the top of an axis-aligned box that lies under
  // the whole capsule, the lowest point of the capsule meets the top face
  // first: solved here, exactly, instead of by the general cast. Anything
  // else (other shapes, a turned box, a capsule over an edge or already in
  // the box) is left to the cast.
  bool LandOnFlatTop(const PhysicsBody& other) const {
    if (dir.x() != 0 || dir.z() != 0 || dir.y() >= 0) return false;
    const btVector3& at = m_convexFromWorld;
    if (!FlatTopUnder(self, other, FromBt(at))) return false;
    const float gap = (at.y() - 0.5f * self.dims.y) - (other.at.y + other.halfExtents.y);
    const float fraction = gap / -dir.y();
    if (fraction <= 1 && fraction < flatTopFraction) {
      flatTopFraction = fraction;
      flatTop = &other;
    }
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) >= 0) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const PhysicsBody& self;
  btVector3 dir;
  mutable float flatTopFraction = 2;  // of the nearest top solved by LandOnFlatTop
  mutable const PhysicsBody* flatTop = nullptr;
};

// The nearest solid thing on a line.
struct SolidOnRay final : btCollisionWorld::ClosestRayResultCallback {
  SolidOnRay(const PhysicsBody& self, const btVector3& from, const btVector3& to)
      : ClosestRayResultCallback(from, to), self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(self, proxy); }
  const PhysicsBody& self;
};

// The deepest overlap with something solid, as the push that ends it.
struct Penetration final : btCollisionWorld::ContactResultCallback {
  explicit Penetration(const PhysicsBody& self) : self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(self, proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // The normal points from the second object to the first.
    const Vec3 n = FromBt(cp.m_normalWorldOnB);
    push = (a->getCollisionObject() == &self.object ? n : -n) * depth;
    return 0;
  }
  const PhysicsBody& self;
  float deepest = 1e-4f;
  Vec3 push{0, 0, 0};
};

// A controller's capsule well clear of a box: the depth of any contact
// Bullet reports is measured between points on the two shapes, which are
// never nearer than the shapes are, so it finds none deep enough to push
// out of (see Penetration) — a new unit's second look after its first push.
// The gap covers Bullet's rounding of coordinates that far from the origin.
bool ClearOfBox(const PhysicsBody& capsule, const PhysicsBody& box) {
  if (box.kind != ColliderShape::EKind::Box || !capsule.isController) return false;
  const CoreBox core = CoreBoxOf(box);
  const CoreSegment segment = CoreSegmentOf(capsule);
  float far = 0;
  for (int i = 0; i < 3; ++i)
    far = std::max({far, std::fabs(core.centre[i]) + glm::length(core.half), std::fabs(segment.centre[i])});
  const float gap = 0.01f + 1e-5f * far;
  return CoreDistance(core, segment) > core.margin + segment.radius + gap;
}

// Whether, of the changes the world tells apart (see Impl::near), one since
// the controller's last move may have put a solid where it stands, or took
// its flat ground. Boxes that do not meet keep the shapes apart: nothing of
// the one can stand in the other.
bool Disturbed(const std::vector<PhysicsWorld::Impl::Disturbance>& near, const PhysicsBody& b) {
  for (size_t i = near.size(); i > 0 && near[i - 1].count > b.calmSince; --i) {
    const auto& d = near[i - 1];
    if (d.gone ? d.gone == b.flatGround : Overlap(d.lo, d.hi, b.lo, b.hi)) return true;
  }
  return false;
}

// Whether another controller is near enough for a flat move of `motion`
// from `start` to meet it (within the move's length and two skins of its box:
// more than that move's own search covers).
bool ControllerNear(const PlaneGrid& grid, const PhysicsBody& self, const CharacterController& cc, const Vec3& start,
                    const Vec3& motion) {
  const float pad = glm::length(Vec3{motion.x, 0, motion.z}) + 2 * Skin(cc);
  const Vec3 half = self.halfExtents + Vec3(gContactBreakingThreshold + pad);
  const Vec3 lo = start - half, hi = start + half;
  bool met = false;
  grid.ForEachNear(lo, hi, kGridMovers, [&](const PhysicsBody& other) {
    met = met || (other.isController && SolidNear(self, other, lo, hi));
  });
  return met;
}

// What a run of a move ended on: the height of the point touched, and the
// box whose top it stands on wholly, if so.
struct Support {
  float y;
  const PhysicsBody* flatTop;
};

// A move that nothing solid the grid holds near its way could stop, but
// for level tops under a straight fall: each the top of a box lying under
// the whole capsule, clear of it. Then every sweep of the move is what
// SolidInWay makes of those tops alone (Bullet would skip each of them and
// find nothing else). False, leaving the move to the sweeps, for anything
// else near, or a way too long for the grid to answer for.
bool OnlyTopsInWay(const PlaneGrid& grid, const PhysicsBody& self, const Vec3& start, const Vec3& motion, float skin,
                   std::vector<const PhysicsBody*>& tops) {
  tops.clear();
  // As Run sweeps a fall: down by it and two skins, a way SolidInWay sees as downward.
  const bool fall =
      motion.x == 0 && motion.z == 0 && motion.y <= 0 && (start + -kUp * (2 * skin - motion.y)).y - start.y < 0;
  const float r = self.dims.x, halfHeight = 0.5f * self.dims.y;
  // The capsule's box over all the sweeps of one run (up, across, down by
  // the fall and two skins), padded by a skin.
  const float side = r + skin;
  const Vec3 lo{std::min(start.x, start.x + motion.x) - side,
                start.y - halfHeight - std::max(-motion.y, 0.0f) - 3 * skin,
                std::min(start.z, start.z + motion.z) - side};
  const Vec3 hi{std::max(start.x, start.x + motion.x) + side, start.y + halfHeight + std::max(motion.y, 0.0f) + 2 * skin,
                std::max(start.z, start.z + motion.z) + side};
  constexpr float kFarthest = 4 * PlaneGrid::kCell;  // well within the cells one search visits
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(lo[k]) || !std::isfinite(hi[k])) return false;
  if (hi.x - lo.x > kFarthest || hi.z - lo.z > kFarthest) return false;
  bool clear = true;
  grid.ForEachNear(lo, hi, kGridMovers | kGridSolids, [&](const PhysicsBody& other) {
    if (!clear || !SolidNear(self, other, lo, hi)) return;
    if (!fall || !FlatTopUnder(self, other, start)) {
      clear = false;
      return;
    }
    // A body in several cells comes once for each.
    if (std::find(tops.begin(), tops.end(), &other) == tops.end()) tops.push_back(&other);
  });
  return clear;
}

// Whether the grid holds at most one solid that could touch the capsule
// where it stands (in `near`, if one): then a contact test of the capsule
// against that one finds all the broadphase would have found.
bool AtMostOneSolidNear(const PlaneGrid& grid, const PhysicsBody& self, float skin, PhysicsBody*& near) {
  near = nullptr;
  const Vec3 pad{skin, skin, skin};
  const Vec3 lo = self.at - self.halfExtents - pad, hi = self.at + self.halfExtents + pad;
  bool one = true;
  grid.ForEachNear(lo, hi, kGridMovers | kGridSolids, [&](PhysicsBody& other) {
    if (!one || &other == near || !SolidNear(self, other, lo, hi)) return;
    if (near) one = false;
    near = &other;
  });
  return one;
}

// A controller back where its last move ended, after changes elsewhere:
// calm unless one may have reached it (see Disturbed) or one the world
// cannot place came since. Then a flat move is kept only where it meets no
// other controller: among them it is worked out as exactly as the sweeps
// do, but not to their very floats; alone it strikes nothing and gives
// theirs bit for bit. Cold: asked only after a change.
[[gnu::cold]] bool CalmAfterChanges(const PhysicsWorld::Impl& world, const PhysicsBody& b, const CharacterController& cc,
                                    const Vec3& start, const Vec3& motion, float cosLimit,
                                    std::optional<FlatMove>& flat) {
  if (b.calmSince < world.lastWide || Disturbed(world.near, b)) return false;
  if (world.flatGroundPath) {
    flat = MoveOnFlatGround(world.grid, b, cc, start, motion, cosLimit);
    if (flat && ControllerNear(world.grid, b, cc, start, motion)) flat.reset();
  }
  return true;
}

class Mover {
 public:
  // With `tops`, nothing but they could stop the move (see OnlyTopsInWay).
  Mover(btCollisionWorld& world, const PhysicsBody& body, const CharacterController& cc, float cosLimit,
        const std::vector<const PhysicsBody*>* tops = nullptr)
      : world_(world),
        tops_(tops),
        body_(body),
        shape_(static_cast<const btConvexShape*>(body.shape)),
        skin_(Skin(cc)),
        cosLimit_(cosLimit),
        stepOffset_(std::max(cc.stepOffset, 0.0f)),
        halfCylinder_(body.dims.y * 0.5f - body.dims.x) {}

  // Whether stepping up could get further than the last run: not when all
  // it struck from the side were characters whose upright capsules would
  // still stand in the way, side on, after the lift.
  bool StepMayHelp() const { return steppable_; }

  // The ground the last run ended on, if it ended on ground.
  const std::optional<Support>& Ground() const { return support_; }

  ECollisionFlags Run(Vec3& c, const Vec3& motion, bool allowStep) {
    steppable_ = false;
    support_.reset();
    ECollisionFlags flags = ECollisionFlags::None;
    const Vec3 across{motion.x, 0, motion.z};
    const float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
    const bool stepping = allowStep && glm::length(across) > kTiny && motion.y <= 0;
    const float lift = stepping ? stepOffset_ : 0;

    // Up: the upward part of the motion, plus the step offset when walking.
    float raised = 0;
    if (up + lift > 0) {
      SweepHit h;
      raised = Sweep(c, kUp, up + lift + skin_, h) ? std::clamp(h.distance - skin_, 0.0f, up + lift) : up + lift;
      if (raised + kTiny < up) flags |= ECollisionFlags::Above;
      c.y += raised;
    }
    // Across.
    if (glm::length(across) > kTiny) flags |= Slide(c, across, false);
    // Down: the downward part plus what the step lifted, looking a skin
    // further so that standing on ground counts as touching it.
    const float fall = std::max(raised - up, 0.0f) + down;
    SweepHit h;
    if (!Sweep(c, -kUp, fall + 2 * skin_, h)) {
      c.y -= fall;
      return flags;
    }
    const float drop = std::clamp(h.distance - skin_, 0.0f, fall);
    c.y -= drop;
    if (Walkable(h.normal) || OnStepEdge(c, h)) {
      support_ = Support{h.point.y, h.flatTop ? h.body : nullptr};
      return flags | ECollisionFlags::Below;
    }
    flags |= Struck(c, h);
    if (!Walkable(h.normal) && h.distance < fall + skin_) flags |= Slide(c, ProjectOut({0, -(fall - drop), 0}, h.normal), true);
    return flags;
  }

  bool Walkable(const Vec3& n) const { return n.y >= cosLimit_ - kTiny; }

 private:
  ECollisionFlags Classify(const Vec3& n) const {
    if (Walkable(n)) return ECollisionFlags::Below;
    return n.y < kCeiling ? ECollisionFlags::Above : ECollisionFlags::Sides;
  }

  // The rounded foot resting on the edge of something it may step onto: the
  // normal there is steep, but the edge is no higher above the ground under
  // the capsule than stepOffset and the top just past it is walkable. Such
  // an edge is ground, or a walk at a low speed (a small step forward each
  // physics step) would never get its foot onto the top.
  bool OnStepEdge(const Vec3& c, const SweepHit& h) const {
    if (stepOffset_ <= 0 || Walkable(h.normal) || h.normal.y <= 0 || h.point.y > c.y - halfCylinder_) return false;
    const float foot = c.y - halfCylinder_ - body_.dims.x;
    const std::optional<RayHit> ground = RayDown(c, c.y - foot + stepOffset_ + 2 * skin_);
    if (!ground || h.point.y - ground->point.y > stepOffset_ + kTiny) return false;
    const Vec3 inward{h.point.x - c.x, 0, h.point.z - c.z};
    const float l = glm::length(inward);
    if (l < kTiny) return false;
    const Vec3 past = h.point + inward * (kEdgeProbe / l);
    const std::optional<RayHit> top = RayDown(past + kUp * (5 * kEdgeProbe), 10 * kEdgeProbe);
    return top && Walkable(top->normal);
  }

  struct RayHit {
    Vec3 point, normal;
  };
  // Where a line straight down from `from` meets something solid within `length`.
  std::optional<RayHit> RayDown(const Vec3& from, float length) const {
    const btVector3 a = ToBt(from), b = ToBt(from - kUp * length);
    SolidOnRay ray(body_, a, b);
    world_.rayTest(a, b, ray);
    if (!ray.hasHit()) return std::nullopt;
    return RayHit{FromBt(ray.m_hitPointWorld), FromBt(ray.m_hitNormalWorld)};
  }

  // Moves along `motion`, sliding along what it strikes. Across, steep
  // slopes count as walls, so they cannot be climbed; going down, landing
  // on walkable ground ends the motion.
  ECollisionFlags Slide(Vec3& c, Vec3 remaining, bool goingDown) {
    ECollisionFlags flags = ECollisionFlags::None;
    for (int i = 0; i < kSlideIterations; ++i) {
      const float len = glm::length(remaining);
      if (len < kTiny) break;
      const Vec3 dir = remaining / len;
      SweepHit h;
      if (!Sweep(c, dir, len + skin_, h)) {
        c += remaining;
        break;
      }
      const float backOff = BackOff(skin_, dir, h.normal);
      const float advance = std::clamp(h.distance - backOff, 0.0f, len);
      c += dir * advance;
      remaining = dir * (len - advance);
      flags |= Struck(c, h);
      Vec3 n = h.normal;
      if (Walkable(n)) {
        if (goingDown) break;
      } else if (!goingDown && n.y > 0 && (n.x != 0 || n.z != 0)) {
        n = glm::normalize(Vec3{n.x, 0, n.z});
      }
      remaining = ProjectOut(remaining, n);
    }
    return flags;
  }

  // How a hit counts, noting whether a step up might get past it.
  ECollisionFlags Struck(const Vec3& c, const SweepHit& h) {
    const ECollisionFlags flag = Classify(h.normal);
    if (flag == ECollisionFlags::Sides && !SideOnCharacter(c.y, halfCylinder_, stepOffset_, *h.body)) steppable_ = true;
    return flag;
  }

  bool Sweep(const Vec3& from, const Vec3& dir, float dist, SweepHit& hit) const {
    const btVector3 a = ToBt(from), b = ToBt(from + dir * dist);
    SolidInWay callback(body_, a, b);
    if (tops_) {
      for (const PhysicsBody* top : *tops_) callback.LandOnFlatTop(*top);
    } else {
      // The capsule stays upright: the identity basis as such, not made from a quaternion.
      const btMatrix3x3& upright = btMatrix3x3::getIdentity();
      world_.convexSweepTest(shape_, btTransform(upright, a), btTransform(upright, b), callback);
    }
    if (callback.flatTop && (!callback.hasHit() || callback.flatTopFraction <= callback.m_closestHitFraction)) {
      hit.distance = callback.flatTopFraction * dist;
      hit.normal = kUp;
      hit.point = from + dir * hit.distance - kUp * (0.5f * body_.dims.y);
      hit.body = callback.flatTop;
      hit.flatTop = true;
      return true;
    }
    if (!callback.hasHit()) return false;
    hit.distance = callback.m_closestHitFraction * dist;
    const Vec3 n = FromBt(callback.m_hitNormalWorld);
    const float l = glm::length(n);
    hit.normal = l > kTiny ? n / l : -dir;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.body = BodyOf(callback.m_hitCollisionObject);
    return true;
  }

  btCollisionWorld& world_;
  const std::vector<const PhysicsBody*>* tops_;
  const PhysicsBody& body_;
  const btConvexShape* shape_;
  float skin_;
  float cosLimit_;
  float stepOffset_;
  float halfCylinder_;
  bool steppable_ = false;
  std::optional<Support> support_;
};

}  // namespace

ECollisionFlags PhysicsWorld::MoveController(CharacterController& cc, Vec3 motion) {
  if (!cc.IsActiveAndEnabled()) return ECollisionFlags::None;
  if (impl_->asleepSeen != ActivityEpoch()) Rejoin();
  if (!cc.body_) Attach(cc);
  PhysicsBody& b = *cc.body_;
  // Picks up a teleport or a moved parent since the last step.
  if (!Sync(b)) return ECollisionFlags::None;
  // The move ends by telling the transform's watcher: asked for now, its
  // miss overlaps the move's own.
  __builtin_prefetch(b.transform->Watcher());

  const Vec3 before = b.at;
  // Nothing was put where it stands since its last move ended clear:
  // nothing changed anywhere, or nothing near it.
  bool calm = b.calmSince == impl_->disturbances && before == b.movedTo;
  std::optional<FlatMove> flat;
  const float cosLimit = CosSlopeLimit(b, cc);
  if (calm && impl_->flatGroundPath) flat = MoveOnFlatGround(impl_->grid, b, cc, before, motion, cosLimit);
  else if (!calm && before == b.movedTo) calm = CalmAfterChanges(*impl_, b, cc, before, motion, cosLimit, flat);
  Vec3 end = before;
  ECollisionFlags flags = ECollisionFlags::None;
  if (flat) {
    ++impl_->flatMoves;
    end = flat->end;
    flags = flat->flags;
  } else {
    // Where the grid shows at most one solid near, Bullet is asked about that
    // one alone, and a fall that only level tops can stop is solved without
    // it; the rest sweeps through the broadphase, whose solids must be current.
    const bool gridFirst = impl_->flatGroundPath;
    bool current = false;
    auto broadphase = [&] {
      if (!current) FlushAabbs(EFlush::kSolids);
      current = true;
    };
    // Out of anything it was put into (a teleport, a controller enabled where
    // another stands): sweeps that start inside a shape cannot leave it.
    for (int i = 0; i < 4 && !calm; ++i) {
      Penetration overlap(b);
      PhysicsBody* near = nullptr;
      if (gridFirst && AtMostOneSolidNear(impl_->grid, b, Skin(cc), near)) {
        if (near) {
          // Bullet's copy of a controller's pose may wait (see Moved).
          for (PhysicsBody* x : {&b, near})
            if (x->aabbStale || !x->inBullet) Settle(*x);
          if (!ClearOfBox(b, *near)) impl_->world.contactPairTest(&b.object, &near->object, overlap);
        }
      } else {
        broadphase();
        impl_->world.contactTest(&b.object, overlap);
      }
      if (overlap.push == Vec3(0)) break;
      const Vec3 out = overlap.push + glm::normalize(overlap.push) * Skin(cc);
      SetOrigin(b, ToBt(b.at) + ToBt(out));
      if (current) impl_->world.updateSingleAabb(&b.object);
      else MarkStale(b);
    }
    const Vec3 start = b.at;
    end = start;
    std::optional<Support> ground;
    thread_local std::vector<const PhysicsBody*> tops;
    if (gridFirst && OnlyTopsInWay(impl_->grid, b, start, motion, Skin(cc), tops)) {
      // A unit just placed, or in the open: nothing to step onto.
      ++impl_->flatMoves;
      Mover mover(impl_->world, b, cc, cosLimit, &tops);
      flags = mover.Run(end, motion, false);
      ground = mover.Ground();
    } else {
      broadphase();
      Mover mover(impl_->world, b, cc, cosLimit);
      flags = mover.Run(end, motion, false);
      ground = mover.Ground();
      // Struck something while walking: try again stepping up, and keep the
      // step if it got further and ended on walkable ground no more than
      // stepOffset above the ground it left, or no higher.
      if (HasFlag(flags, ECollisionFlags::Sides) && mover.StepMayHelp() && motion.y <= 0 && cc.stepOffset > 0) {
        Vec3 stepped = start;
        const ECollisionFlags steppedFlags = mover.Run(stepped, motion, true);
        const std::optional<Support>& reached = mover.Ground();
        const bool withinStep = !ground || !reached || reached->y - ground->y <= cc.stepOffset + kTiny;
        auto progress = [&](const Vec3& p) { return glm::length(Vec3{p.x - start.x, 0, p.z - start.z}); };
        if (progress(stepped) > progress(end) + kTiny &&
            ((HasFlag(steppedFlags, ECollisionFlags::Below) && withinStep) || stepped.y <= start.y + kTiny)) {
          end = stepped;
          flags = steppedFlags;
          ground = reached;
        }
      }
    }
    b.flatGround = ground && HasFlag(flags, ECollisionFlags::Below) ? ground->flatTop : nullptr;
  }

  Transform& t = cc.GetTransform();
  t.SetPosition(t.Position() + (end - before));
  // The transform now matches the capsule: the next sync has nothing to do.
  b.syncedVersion = Transform::LatestVersion();
  b.at = end;  // Bullet's copy follows with the broadphase box (see Moved)
  Moved(b);
  cc.collisionFlags = flags;
  cc.isGrounded = HasFlag(flags, ECollisionFlags::Below);
  return flags;
}

}  // namespace engine

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyPrefetch.h"
#include "engine/physics/BodyCores.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CoreContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

uint64_t PairKey(const PhysicsBody& a, const PhysicsBody& b) {
  return (static_cast<uint64_t>(std::min(a.id, b.id)) << 32) | std::max(a.id, b.id);
}

TriggerPair MakePair(PhysicsBody* x, PhysicsBody* y) {
  if (y->id < x->id) std::swap(x, y);
  return {PairKey(*x, *y), x, y, true};
}

bool Pairable(const PhysicsBody& a, const PhysicsBody& b) {
  return (a.moves || b.moves) && MayPair(a, b);
}

// Sends the callback to every active component of the collider's object and,
// if it differs, of the object of its rigid body. A failing callback is
// logged and the others still run.
void Deliver(Collider& to, Collider& other, bool enter) {
  SceneObject* receivers[2] = {&to.GameObject(), nullptr};
  if (Rigidbody* rb = to.AttachedRigidbody(); rb && &rb->GameObject() != receivers[0])
    receivers[1] = &rb->GameObject();
  for (SceneObject* o : receivers) {
    if (!o || !o->ActiveInHierarchy()) continue;
    // By index: a callback may add components.
    for (size_t i = 0; i < o->Components().size(); ++i) {
      Component& c = *o->Components()[i];
      if (!c.IsAlive() || !c.IsActiveAndEnabled()) continue;
      try {
        if (enter) c.OnTriggerEnter(other);
        else c.OnTriggerExit(other);
      } catch (const std::exception& e) {
        Log::Error(std::string(enter ? "OnTriggerEnter" : "OnTriggerExit") + " on '" + o->Name() + "' failed: " + e.what());
      }
    }
  }
}

struct ContactFound final : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    touching = true;
    return 0;
  }
};

// Every object a moving collider passes on its way from the last pose.
struct PathHits final : btCollisionWorld::ConvexResultCallback {
  PathHits(PhysicsBody& self, std::vector<PhysicsBody*>& hits) : self(self), hits(hits) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const PhysicsBody* other = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return other != &self && Pairable(self, *other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    hits.push_back(BodyOf(r.m_hitCollisionObject));
    return m_closestHitFraction;  // keep the whole path open
  }
  PhysicsBody& self;
  std::vector<PhysicsBody*>& hits;
};

// Attached to a rigid body, asked of the body's first cache line only.
bool Flies(const PhysicsBody& b) { return b.moves && !b.isController; }

// A box's Shape leaves radius and height as they are made, the others leave
// size: comparing the one that is set compares all. A collider of a class
// of its own is never taken for the same.
Vec3 OwnSize(const ColliderShape& s) {
  return s.kind == ColliderShape::EKind::Box ? s.size : Vec3(s.radius, s.height, 0);
}

bool SameShape(const ColliderShape& s, const PhysicsBody& b) {
  return b.colliderClass != PhysicsBody::EClass::Other && s.kind == b.syncedKind && s.axis == b.syncedAxis &&
         OwnSize(s) == b.syncedSize;
}

// Whether a body's mesh (none: no triangles) is made from these.
bool SameMesh(const BodyMesh* mesh, const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
  if (!mesh) return vertices.empty() && indices.empty();
  return mesh->source == vertices && mesh->indices == indices;
}

uint64_t FamilyEpoch() { return SceneObject::HierarchyEpoch() + SceneObject::ComponentEpoch(); }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Bullet's own answer for one pair.
bool BulletTouches(btCollisionWorld& world, PhysicsBody& a, PhysicsBody& b) {
  // A pose there may still wait for its broadphase box, or to join Bullet's world.
  for (PhysicsBody* x : {&a, &b})
    if (x->aabbStale || !x->inBullet) Settle(*x);
  ContactFound contact;
  world.contactPairTest(&a.object, &b.object, contact);
  return contact.touching;
}

// A box trigger against a controller's upright capsule, where the answer is certain.
EContact CoreAnswer(const PhysicsBody& box, const PhysicsBody& capsule) {
  if (box.kind != ColliderShape::EKind::Box || !capsule.isController) return EContact::Unsure;
  return ClassifyContact(CoreBoxOf(box), CoreSegmentOf(capsule), std::min(box.contactThreshold, capsule.contactThreshold));
}

// Where an object with no parent, turned about the vertical only, puts a
// point on its vertical axis: what PoseOf gives, without the walk. False
// for any other object.
bool PointOnUprightAxis(const Transform& t, const Vec3& local, Vec3& point) {
  const Quat& q = t.LocalRotation();
  const Vec3& s = t.LocalScale();
  const float up = s.y * local.y;
  if (t.Parent() || local.x != 0 || local.z != 0 || q.x != 0 || q.z != 0 || !std::isfinite(s.x) ||
      !std::isfinite(s.z) || !std::isfinite(up))
    return false;
  point = t.LocalPosition() + Vec3(0, up, 0);
  return true;
}

void Forget(std::vector<PhysicsBody*>& list, const PhysicsBody* b) {
  if (!list.empty()) list.erase(std::remove(list.begin(), list.end(), b), list.end());
}

// Which of Impl's lists by what a body is to the queries (see Impl::joining).
size_t ListOf(const PhysicsBody& b) { return b.isTrigger ? 2 : b.isController ? 1 : 0; }

void Enlist(std::vector<PhysicsBody*>& list, PhysicsBody& b) {
  b.waitAt = static_cast<uint32_t>(list.size());
  list.push_back(&b);
}

void Delist(std::vector<PhysicsBody*>& list, PhysicsBody& b) {
  PhysicsBody* last = list.back();
  list[b.waitAt] = last;
  last->waitAt = b.waitAt;
  list.pop_back();
}

// The body takes the pose; Bullet's copy too, unless told to wait.
void Place(PhysicsBody& b, const btTransform& pose, const Quat& rotation, bool wait) {
  if (wait) {
    b.poseStale = true;
  } else {
    b.object.setWorldTransform(pose);
    b.poseStale = false;
  }
  b.at = FromBt(pose.getOrigin());
  b.rotation = rotation;
  b.levelBox = b.kind == ColliderShape::EKind::Box && pose.getBasis() == btMatrix3x3::getIdentity();
}

// Whether a pose differs from the body's: as comparing it with Bullet's
// copy, settled, would tell.
bool Differs(const PhysicsBody& b, const btTransform& pose) {
  if (!b.poseStale) return !(pose == b.object.getWorldTransform());
  return !(pose == PoseOf(b));
}

// Blocks of bodies that went, for the next ones; a few rooms' worth at most.
// One list a thread, as a thread's engines go before it does.
class KeptBlocks {
 public:
  static constexpr size_t kMost = 1024;
  ~KeptBlocks() {
    for (void* block : blocks_) ::operator delete(block, std::align_val_t{alignof(PhysicsBody)});
  }
  void* Take() {
    if (blocks_.empty()) return nullptr;
    void* block = blocks_.back();
    blocks_.pop_back();
    return block;
  }
  bool Keep(void* block) {
    if (blocks_.size() >= kMost) return false;
    blocks_.push_back(block);
    return true;
  }

 private:
  std::vector<void*> blocks_;
};

KeptBlocks& Kept() {
  thread_local KeptBlocks kept;
  return kept;
}

}  // namespace

void* PhysicsBody::operator new(std::size_t size, std::align_val_t align) {
  if (void* block = Kept().Take()) return block;
  return ::operator new(size, align);
}

void PhysicsBody::operator delete(void* block, std::align_val_t align) {
  if (!Kept().Keep(block)) ::operator delete(block, align);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  // Trigger pairs are found through our own grid; the broadphase serves the
  // sweeps only, so it never looks for pairs itself.
  impl_->broadphase.m_deferedcollide = true;
  // Our own pose sync updates exactly the objects that moved.
  impl_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& b : impl_->bodies) {
    if (b->inBullet) impl_->world.removeCollisionObject(&b->object);
    b->collider->world_ = nullptr;
    b->collider->body_ = nullptr;
  }
  for (auto* rb : impl_->rigidbodies) rb->world_ = nullptr;
}

void PhysicsWorld::Attach(Collider& collider) {
  if (collider.body_) return;
  auto owned = std::make_unique<PhysicsBody>();
  PhysicsBody& b = *owned;
  b.collider = &collider;
  b.transform = &collider.GameObject().GetTransform();
  b.id = impl_->nextId++;
  b.index = impl_->bodies.size();
  b.colliderClass = ClassOf(collider);
  b.isController = b.colliderClass == PhysicsBody::EClass::Controller;
  b.object.setUserPointer(&b);
  impl_->bodies.push_back(std::move(owned));
  collider.world_ = this;
  collider.body_ = &b;
  // No query between steps sees a trigger, which stops nothing: it joins at
  // the next step's sync, which would take its pose anew after the poses
  // made in the step anyway.
  if (collider.isTrigger && !b.isController) return;
  Sync(b);
}

void PhysicsWorld::Detach(Collider& collider) {
  PhysicsBody* b = collider.body_;
  if (!b) return;
  // Its pose goes with it: Bullet's copy need not be brought up to date.
  b->poseStale = false;
  Remove(*b, false);
  for (auto& p : impl_->changes)
    if (p.a == b || p.b == b) p.a = p.b = nullptr;
  collider.world_ = nullptr;
  collider.body_ = nullptr;
  ReleaseShape(*b);
  auto& bodies = impl_->bodies;
  const size_t at = b->index;
  std::swap(bodies[at], bodies.back());
  bodies[at]->index = at;
  bodies.pop_back();
}

void PhysicsWorld::Attach(Rigidbody& body) {
  if (body.world_) return;
  body.world_ = this;
  impl_->rigidbodies.push_back(&body);
}

void PhysicsWorld::Detach(Rigidbody& body) {
  auto& list = impl_->rigidbodies;
  list.erase(std::remove(list.begin(), list.end(), &body), list.end());
  body.world_ = nullptr;
}

void PhysicsWorld::Remove(PhysicsBody& b, bool sendLeaves) {
  if (b.asleep) Wake(b);
  if (!b.inWorld) return;
  EndPairsOf(b, sendLeaves);
  Unlink(b);
  b.presentSince = kNever;
  Forget(impl_->triggers, &b);
  Forget(impl_->flyers, &b);
}

void PhysicsWorld::Unlink(PhysicsBody& b) {
  if (!b.inWorld) return;
  if (b.poseStale) Settle(b);
  if (b.inBullet) impl_->world.removeCollisionObject(&b.object);
  else Delist(impl_->joining[ListOf(b)], b);
  b.inBullet = false;
  b.inWorld = b.present = false;
  impl_->grid.Take(b);
  if (b.aabbStale) {
    Delist(impl_->stale[ListOf(b)], b);
    b.aabbStale = false;
  }
  // A controller may stand on it: a flat ground that went must be forgotten.
  if (!b.isController && !b.isTrigger) Disturb(b, true);
}

void PhysicsWorld::Index(PhysicsBody& b) {
  btVector3 lo, hi;
  if (b.isController) {
    // Always upright: the turned extent is the extent.
    lo = ToBt(b.at) - ToBt(b.halfExtents);
    hi = ToBt(b.at) + ToBt(b.halfExtents);
  } else if (b.kind == ColliderShape::EKind::Box || b.kind == ColliderShape::EKind::Capsule) {
    // What the shape's getAabb works out, without the call.
    const btTransform pose = PoseOf(b);
    const btMatrix3x3 abs = pose.getBasis().absolute();
    const btVector3 extent = ToBt(b.halfExtents).dot3(abs[0], abs[1], abs[2]);
    lo = pose.getOrigin() - extent;
    hi = pose.getOrigin() + extent;
  } else {
    b.shape->getAabb(PoseOf(b), lo, hi);
  }
  // As the broadphase pads its boxes.
  const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  b.lo = FromBt(lo - pad);
  b.hi = FromBt(hi + pad);
  impl_->grid.Put(b, b.lo, b.hi, b.moves ? EGridRole::Mover : b.isTrigger ? EGridRole::Trigger : EGridRole::Solid);
}

void PhysicsWorld::Disturb(const PhysicsBody& b, bool gone) {
  const uint64_t count = ++impl_->disturbances;
  auto& near = impl_->near;
  if ((b.place.large && !gone) || near.size() == Impl::kMostNear) {
    impl_->lastWide = count;
    near.clear();
    return;
  }
  near.push_back({b.lo, b.hi, count, gone ? &b : nullptr});
}

void PhysicsWorld::Wake(PhysicsBody& b) {
  Delist(impl_->asleep, b);
  b.asleep = false;
}

void PhysicsWorld::Rejoin() {
  impl_->asleepSeen = ActivityEpoch();
  auto& asleep = impl_->asleep;
  for (size_t i = 0; i < asleep.size();) {
    PhysicsBody& b = *asleep[i];
    if (!ColliderActive(b, b.syncStamp)) {
      ++i;
      continue;
    }
    Wake(b);  // the last one takes its place
    Sync(b);
  }
}

void PhysicsWorld::MarkStale(PhysicsBody& b) {
  if (b.aabbStale || !b.inBullet) return;  // one that joins later takes its pose then
  b.aabbStale = true;
  Enlist(impl_->stale[ListOf(b)], b);
}

void PhysicsWorld::Moved(PhysicsBody& b) {
  b.movedTo = b.at;
  b.calmSince = impl_->disturbances;
  Index(b);
  MarkStale(b);
}

void PhysicsWorld::FlushAabbs(EFlush what) {
  for (size_t list = 0; list <= static_cast<size_t>(what); ++list) {
    for (PhysicsBody* b : impl_->joining[list]) {
      Settle(*b);
      impl_->world.addCollisionObject(&b->object);
      b->inBullet = true;
    }
    impl_->joining[list].clear();
    for (PhysicsBody* b : impl_->stale[list]) {
      b->aabbStale = false;
      Settle(*b);
      impl_->world.updateSingleAabb(&b->object);
    }
    impl_->stale[list].clear();
  }
}

void PhysicsWorld::SetFlatGroundPath(bool on) { impl_->flatGroundPath = on; }
void PhysicsWorld::SetCoreContactTests(bool on) { impl_->coreContacts = on; }
uint64_t PhysicsWorld::CoreContactAnswers() const { return impl_->coreAnswers; }
uint64_t PhysicsWorld::FlatGroundMoves() const { return impl_->flatMoves; }

void PhysicsWorld::EndPairsOf(PhysicsBody& b, bool sendLeaves) {
  auto& overlaps = impl_->overlaps;
  // Take them out first: a leave's callback must find the world consistent.
  std::vector<TriggerPair> ended;
  overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(),
                                [&](const TriggerPair& p) {
                                  if (p.a != &b && p.b != &b) return false;
                                  ended.push_back(p);
                                  return true;
                                }),
                 overlaps.end());
  if (!sendLeaves) return;
  for (auto& p : ended) {
    Deliver(*p.a->collider, *p.b->collider, false);
    Deliver(*p.b->collider, *p.a->collider, false);
  }
}

// A body's shape goes back to the shared ones, or goes with its mesh.
void PhysicsWorld::ReleaseShape(PhysicsBody& b) {
  BodyMesh* mesh = b.mesh.get();
  if (b.shape && !(mesh && b.shape == mesh->shape.get())) impl_->shapes.Give(*b.shape);
  b.shape = nullptr;
  if (mesh) mesh->shape.reset();
}

bool PhysicsWorld::Sync(PhysicsBody& b) {
  Collider& c = *b.collider;
  if (!ColliderActive(b, b.syncStamp)) {
    if (!b.asleep) {
      Remove(b, true);
      Enlist(impl_->asleep, b);
      b.asleep = true;
    }
    return false;
  }
  const Transform& t = *b.transform;
  ColliderShape s = ShapeOf(c, b.colliderClass);
  // Most colliders stand still relative to their object between steps: skip
  // them. Meshes are compared by content below, so they always take the long way.
  const bool controller = b.colliderClass == PhysicsBody::EClass::Controller;  // as isController, from this line
  const bool sameBuild = b.present && s.kind != ColliderShape::EKind::Mesh && SameShape(s, b) &&
                         c.center == b.syncedCenter && c.isTrigger == b.syncedTrigger;
  // Looked up once a sync, and only when the family may have changed.
  Collider::Family family{nullptr, nullptr};
  bool lookedUp = false;
  auto attachedRigidbody = [&] {
    if (!lookedUp) family = c.FindFamily();
    lookedUp = true;
    return family.rigidbody;
  };
  if (sameBuild && !t.ChangedSince(b.syncedVersion) &&
      (controller || b.familyEpoch == FamilyEpoch() || attachedRigidbody() == b.rigidbody))
    return true;
  b.syncedVersion = Transform::LatestVersion();
  if (!sameBuild) {
    b.syncedKind = s.kind;
    b.syncedSize = OwnSize(s);
    b.syncedAxis = static_cast<int8_t>(std::clamp(s.axis, -128, 127));
    b.syncedCenter = c.center;
    b.syncedTrigger = c.isTrigger;
  }
  // A controller that only turned keeps its upright capsule where it is.
  const Vec3 at = b.at;
  Vec3 point;
  if (sameBuild && controller && t.LocalScale() == b.syncedScale && PointOnUprightAxis(t, c.center, point) &&
      point == at)
    return true;
  const Transform::WorldPose world = t.PoseOf(c.center);
  if (sameBuild && controller && world.scale == b.syncedScale && world.point == at) return true;
  b.syncedScale = world.scale;
  const Vec3 scale = world.scale;
  s.axis = std::clamp(s.axis, 0, 2);

  // The shape, rebuilt only when what it is made from changed.
  Vec3 dims{0, 0, 0};
  switch (s.kind) {
    case ColliderShape::EKind::Box: dims = glm::abs(s.size * scale); break;
    case ColliderShape::EKind::Sphere: dims.x = s.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}); break;
    case ColliderShape::EKind::Capsule: {
      const int u = (s.axis + 1) % 3, v = (s.axis + 2) % 3;
      dims.x = s.radius * MaxAbs(scale[u], scale[v]);
      dims.y = std::max(s.height * std::fabs(scale[s.axis]), 2 * dims.x);
      break;
    }
    case ColliderShape::EKind::Mesh: dims = scale; break;
  }
  const bool meshChanged = s.kind == ColliderShape::EKind::Mesh && !SameMesh(b.mesh.get(), *s.vertices, *s.indices);
  if (!b.built || s.kind != b.kind || dims != b.dims || s.axis != b.axis || meshChanged) {
    // Out and back in with the new shape; its overlaps stand until the next test.
    Unlink(b);
    b.kind = s.kind;
    b.dims = dims;
    b.axis = s.axis;
    b.built = true;
    ReleaseShape(b);
    if (s.kind != ColliderShape::EKind::Mesh) {
      SharedShapes::Shape& shared = impl_->shapes.Take(s.kind, dims, s.axis);
      b.shape = shared.bullet.get();
      b.contactThreshold = shared.ContactThreshold(gContactBreakingThreshold);
      if (s.kind != ColliderShape::EKind::Sphere) {
        b.halfExtents = shared.halfExtents;
        b.margin = shared.margin;
        b.core = shared.core;
      }
    } else {
      if (!b.mesh) b.mesh = std::make_unique<BodyMesh>();
      BodyMesh& mesh = *b.mesh;
      mesh.source = *s.vertices;
      mesh.indices = *s.indices;
      mesh.triangles.reset();
      const int n = static_cast<int>(mesh.source.size());
      const bool valid = !mesh.indices.empty() && mesh.indices.size() % 3 == 0 &&
                         std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](int i) { return i >= 0 && i < n; });
      if (!valid) {
        Log::Error("MeshCollider on '" + c.GameObject().Name() + "' has no valid triangles; it stays out of the world");
      } else {
        mesh.vertices.clear();
        for (const Vec3& p : mesh.source)
          for (int k = 0; k < 3; ++k) mesh.vertices.push_back(p[k] * scale[k]);
        mesh.triangles = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh.indices.size() / 3), mesh.indices.data(), 3 * static_cast<int>(sizeof(int)), n,
            mesh.vertices.data(), 3 * static_cast<int>(sizeof(float)));
        mesh.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.triangles.get(), true);
        b.shape = mesh.shape.get();
        b.contactThreshold = b.shape->getContactBreakingThreshold(gContactBreakingThreshold);
      }
    }
    b.object.setCollisionShape(b.shape);
  }
  // Asked of meshes alone: a moving body's sync reads the shape's line no more.
  if (s.kind == ColliderShape::EKind::Mesh && !b.shape) {
    Remove(b, true);
    return false;
  }

  // Controllers stay upright; other shapes turn with their object.
  const Vec3 pos = world.point;
  const Quat rot = b.isController ? Identity() : world.rotation;
  const btTransform pose(btQuaternion(rot.x, rot.y, rot.z, rot.w), ToBt(pos));

  const bool trigger = c.isTrigger && !b.isController;
  if (b.familyEpoch != FamilyEpoch() || !b.inWorld) {
    Rigidbody* rigidbody = b.isController ? nullptr : attachedRigidbody();
    // Only bodies with a rigid body keep their last pose, and a body's pose
    // changes only here: until now it is the pose of the last step's end.
    if (rigidbody && !b.rigidbody) b.previous = PoseOf(b);
    b.rigidbody = rigidbody;
    b.moves = b.isController || b.rigidbody;
    const void* owner = b.rigidbody ? static_cast<const void*>(b.rigidbody) : &c.GameObject();
    const CharacterController* controller = lookedUp ? family.controller : c.OwningController();
    const void* unit = controller ? &controller->GameObject() : nullptr;
    if (owner != b.owner || unit != b.unit) Unlink(b);  // the pair filter must see the change
    b.owner = owner;
    b.unit = unit;
    b.familyEpoch = FamilyEpoch();
  }
  if (trigger != b.isTrigger) Unlink(b);
  b.isTrigger = trigger;

  if (!b.inWorld) {
    if (b.asleep) Wake(b);
    Place(b, pose, rot, false);
    Enlist(impl_->joining[ListOf(b)], b);
    b.inWorld = b.present = true;
    if (b.presentSince == kNever) {
      b.presentSince = impl_->steps;
      b.previous = pose;
    }
    Index(b);
    if (!b.isTrigger) Disturb(b);
  } else if (b.isController ? FromBt(pose.getOrigin()) != b.at  // a controller's basis is always the identity
                             : Differs(b, pose)) {
    // A turn of a controller's object may move the capsule by a rounding
    // error; that puts it into nothing.
    constexpr float kTeleport = 1e-4f;
    const Vec3 was = b.at;
    const bool rounding = b.isController && glm::length(FromBt(pose.getOrigin()) - was) <= kTeleport;
    if (rounding && b.movedTo == was) b.movedTo = FromBt(pose.getOrigin());
    // A trigger that does not move is asked of Bullet only where our own
    // tests are unsure: its pose waits with its broadphase box.
    Place(b, pose, rot, b.isTrigger && !b.moves);
    MarkStale(b);
    Index(b);
    if (!rounding && !b.isTrigger) Disturb(b);
  }
  return true;
}

void PhysicsWorld::FixedStep(Engine&, float dt) {
  impl_->lastDt = dt;
  for (size_t i = 0; i < impl_->rigidbodies.size(); ++i) {
    Rigidbody& rb = *impl_->rigidbodies[i];
    if (rb.isKinematic || !rb.IsActiveAndEnabled()) continue;
    if (rb.useGravity) rb.velocity += gravity_ * dt;
    Transform& t = rb.GetTransform();
    t.SetPosition(t.Position() + rb.velocity * dt);
  }
  SyncAll();
  FindOverlaps();
  SendChanges();
  for (PhysicsBody* b : impl_->flyers) b->previous = PoseOf(*b);
  impl_->triggers.clear();
  impl_->flyers.clear();
  ++impl_->steps;
}

// Every body, taking note of the triggers and rigid bodies in the world.
// With thousands of bodies their lines come from memory: each is asked for
// some bodies ahead, in the order the sync follows its pointers (its sync
// line, what that points to, then the transform's parents one by one), so
// that the misses of many bodies overlap.
void PhysicsWorld::SyncAll() {
  auto& bodies = impl_->bodies;
  impl_->asleepSeen = ActivityEpoch();  // every one is looked at now
  constexpr size_t kLineAhead = 32, kReadsAhead = 24, kAncestorsAhead[] = {16, 10};
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (i + kLineAhead < bodies.size()) prefetch::SyncLine(*bodies[i + kLineAhead]);
    if (i + kReadsAhead < bodies.size()) prefetch::SyncReads(*bodies[i + kReadsAhead]);
    for (int k = 0; k < static_cast<int>(std::size(kAncestorsAhead)); ++k)
      if (i + kAncestorsAhead[k] < bodies.size()) prefetch::PoseAncestor(*bodies[i + kAncestorsAhead[k]], k + 1);
    PhysicsBody& b = *bodies[i];
    if (!Sync(b)) continue;
    // Never a trigger nor flying: its first line stays unread.
    if (b.colliderClass == PhysicsBody::EClass::Controller) continue;
    if (b.isTrigger) impl_->triggers.push_back(&b);
    if (Flies(b)) impl_->flyers.push_back(&b);
  }
}

// Each trigger against what the grid holds near it; a pair of triggers is
// taken from the side with the lower id. A trigger that does not move can
// pair only with what moves.
void PhysicsWorld::FindOverlaps() {
  auto& found = impl_->found;
  found.clear();
  // Each trigger's lines are asked for ahead (see SyncAll).
  const auto& triggers = impl_->triggers;
  constexpr size_t kTriggerAhead = 8;
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (i + kTriggerAhead < triggers.size()) prefetch::PairSearch(*triggers[i + kTriggerAhead]);
    PhysicsBody& t = *triggers[i];
    if (!t.inWorld || !t.isTrigger) continue;
    if (++impl_->visits == 0) {  // wrapped: what every body saw last is forgotten
      for (auto& b : impl_->bodies) b->visited = 0;
      impl_->visits = 1;
    }
    const uint32_t visit = impl_->visits;
    impl_->grid.ForEachNear(t.lo, t.hi, t.moves ? kGridAll : kGridMovers, [&](PhysicsBody& o) {
      if (o.visited == visit || &o == &t || (o.isTrigger && o.id < t.id) || !Pairable(t, o)) return;
      o.visited = visit;
      if (!(t.lo.x <= o.hi.x && t.hi.x >= o.lo.x && t.lo.y <= o.hi.y && t.hi.y >= o.lo.y && t.lo.z <= o.hi.z &&
            t.hi.z >= o.lo.z))
        return;
      const EContact answer = impl_->coreContacts ? CoreAnswer(t, o) : EContact::Unsure;
      if (answer != EContact::Unsure) ++impl_->coreAnswers;
      if (answer == EContact::Touching || (answer == EContact::Unsure && BulletTouches(impl_->world, t, o)))
        found.push_back(MakePair(&t, &o));
    });
  }
  // Rigid bodies in the world since before this step are swept from their
  // last pose. The sweeps go through the broadphase: bring it up to date first.
  bool flushed = false;
  for (PhysicsBody* b : impl_->flyers) {
    if (!b->inWorld || !Flies(*b) || b->presentSince >= impl_->steps) continue;
    if (!flushed) FlushAabbs(EFlush::kAll);
    flushed = true;
    SweepOverlaps(*b);
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end(), [](auto& x, auto& y) { return x.key == y.key; }), found.end());
}

void PhysicsWorld::SweepOverlaps(PhysicsBody& b) {
  if (!b.shape->isConvex()) return;
  const Rigidbody& rb = *b.rigidbody;
  const btTransform& to = b.object.getWorldTransform();
  const float moved = (to.getOrigin() - b.previous.getOrigin()).length();
  // Only flight is swept: at rest the overlap test sees everything, and a
  // teleport must not touch what lies between its two places.
  if (moved == 0 || rb.isKinematic || moved > glm::length(rb.velocity) * impl_->lastDt * 1.01f + 1e-4f) return;
  thread_local std::vector<PhysicsBody*> hits;
  hits.clear();
  PathHits callback(b, hits);
  impl_->world.convexSweepTest(static_cast<btConvexShape*>(b.shape), b.previous, to, callback);
  for (PhysicsBody* other : hits) impl_->found.push_back(MakePair(&b, other));
}

void PhysicsWorld::SendChanges() {
  auto& changes = impl_->changes;
  auto& overlaps = impl_->overlaps;
  auto& found = impl_->found;
  changes.clear();
  // Both lists are sorted by key: one walk finds what ended and what began.
  size_t i = 0, j = 0;
  while (i < overlaps.size() || j < found.size()) {
    if (j == found.size() || (i < overlaps.size() && overlaps[i].key < found[j].key)) {
      changes.push_back(overlaps[i++]);
      changes.back().enter = false;
    } else if (i == overlaps.size() || found[j].key < overlaps[i].key) {
      changes.push_back(found[j++]);
      changes.back().enter = true;
    } else {
      ++i;
      ++j;
    }
  }
  overlaps.swap(found);
  // Leaves first, so a volume hears a body go before a new one comes.
  std::stable_partition(changes.begin(), changes.end(), [](const TriggerPair& p) { return !p.enter; });
  for (size_t k = 0; k < changes.size(); ++k) {
    for (int side = 0; side < 2; ++side) {
      const TriggerPair p = changes[k];  // a callback may clear it
      if (!p.a || !p.b) break;
      if (side == 0) Deliver(*p.a->collider, *p.b->collider, p.enter);
      else Deliver(*p.b->collider, *p.a->collider, p.enter);
    }
  }
  changes.clear();
}

}  // namespace engine

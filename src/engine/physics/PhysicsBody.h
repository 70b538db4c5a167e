#pragma once
// The Bullet side of the world; seen only by the physics module's sources.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneGrid.h"
#include "engine/physics/SharedShapes.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// One collider's Bullet object and the shape it was built from. What the
// pair search and the flat moves test of every neighbour fills the first
// cache line; what they read of the near ones, the second; what a sync of
// an unchanged collider reads, the third (and no other: the sync of a
// controller that has not moved since its own move reads this line alone);
// what a controller's own move reads besides, the fourth. A step of an
// upright controller on flat ground reads these four lines of its body and
// no more.
constexpr uint64_t kNever = ~uint64_t{0};

// A mesh collider's own Bullet shape and what it was built from.
struct BodyMesh {
  std::vector<Vec3> source;
  std::vector<int> indices;
  std::vector<float> vertices;  // scaled
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btCollisionShape> shape;  // reads the triangles: goes first
};

struct alignas(64) PhysicsBody {
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};   // its box, as of its last pose
  const void* owner = nullptr;     // attached rigid body, else the object: colliders of one owner never pair
  const void* unit = nullptr;      // the controller whose hierarchy holds it: nor do colliders of one unit
  // A controller's last move: the box it stood on wholly, straight down.
  const PhysicsBody* flatGround = nullptr;
  uint32_t visited = 0;            // the last search of the grid that saw it (see Impl::visits)
  uint32_t id = 0;
  bool inWorld = false;
  bool isTrigger = false;
  bool isController = false;
  bool moves = false;
  // Bits, to stay in this line with the rest.
  bool aabbStale : 1 = false;      // moved; its broadphase box waits in a list of Impl's
  bool levelBox : 1 = false;       // a box lying along the world's axes, whose top moves solve exactly
  // Bullet's copy of its whole pose waits for a Bullet query too (a trigger
  // that does not move: a unit's weapon, posed anew every step); see Settle.
  bool poseStale : 1 = false;
  // In Bullet's world: a body joins it at the first Bullet query that needs
  // it (see Impl::joining), so one that none needs never costs an insert.
  // Asked with aabbStale after every move.
  bool inBullet : 1 = false;
  ColliderShape::EKind kind : 8 = ColliderShape::EKind::Box;  // a byte, to stay in this line

  // The origin of its pose. After a controller's move, Bullet's copy waits
  // with its broadphase box (aabbStale) until a Bullet query needs it.
  alignas(64) Vec3 at{0, 0, 0};
  Vec3 dims{0, 0, 0};              // what the shape was built from, already scaled
  Vec3 halfExtents{0, 0, 0};       // of a box or capsule in its own axes, margin included; else 0
  Vec3 core{0, 0, 0};              // of a box or capsule: its half extents less the margin
  float margin = 0;
  float contactThreshold = 0;      // Bullet's for its shape
  // The collider's IsActiveAndEnabled as (epoch << 1) | answer, kept while
  // no activity, parent or enabled flag changed anywhere (see ColliderActive):
  // asked of every near body, it spares a read of the collider itself.
  mutable uint64_t activeStamp = 0;

  // What the last full sync read; while none of it changed, nor any
  // transform up the chain, the Bullet side still matches the collider.
  alignas(64) Collider* collider = nullptr;
  const Transform* transform = nullptr;  // its object's, which a collider never changes
  uint64_t syncedVersion = 0;
  mutable uint64_t syncStamp = 0;  // the sync's own copy of activeStamp, in this line
  Vec3 syncedCenter{0, 0, 0};
  // What ColliderShape has of the shape's own size: a box's size, else
  // radius and height (the rest stays as Shape leaves it); see SameShape.
  Vec3 syncedSize{0, 0, 0};
  ColliderShape::EKind syncedKind : 8 = ColliderShape::EKind::Mesh;
  int8_t syncedAxis = 0;
  bool syncedTrigger = false;
  bool present = false;            // inWorld, for this line
  // Its collider's final class, so that its shape is read without a virtual
  // call, which would read one cache line of the collider more.
  enum class EClass : uint8_t { Other, Box, Sphere, Capsule, Mesh, Controller } colliderClass = EClass::Other;

  alignas(64) GridPlace place;  // in Impl::grid while in the world
  // A controller's last move: where it ended and the world's disturbance count then.
  Vec3 movedTo{NAN, NAN, NAN};
  uint64_t calmSince = 0;
  float slopeLimitSeen = NAN, cosSlopeLimit = 0;  // see CosSlopeLimit

  Rigidbody* rigidbody = nullptr;  // attached, as of the last sync
  // The sum of the hierarchy and component epochs when rigidbody, owner and
  // unit were last looked up: both only grow, so while the sum stands, both
  // do, and so do the answers.
  uint64_t familyEpoch = 0;
  Vec3 syncedScale{NAN, NAN, NAN};  // of its object, in the world
  // A change of what the shape was built from rebuilds it.
  bool built = false;
  int axis = -1;
  Quat rotation{1, 0, 0, 0};       // of its pose: with at, what Bullet's copy is made from
  btCollisionObject object;

  // What its removal reads besides, after the Bullet object, in one line
  // (a room's bodies go cold, by the hundred).
  alignas(64) size_t index = 0;  // in Impl::bodies
  // Its place in the list of Impl's it waits in: to join Bullet's world, or
  // for its broadphase box (aabbStale), or, out of the world, for its
  // collider to be active again (asleep); never two.
  uint32_t waitAt = 0;
  bool asleep = false;
  // The step it came into the world in, to stay until it is removed; with a
  // rigid body, from the end of that step on it has a last pose.
  uint64_t presentSince = kNever;
  std::unique_ptr<BodyMesh> mesh;  // a mesh collider's, once built
  // A shared one (see Impl::shapes), or its mesh's; only a mesh without
  // valid triangles is left with none.
  btCollisionShape* shape = nullptr;
  GridCells cells;  // while in the grid (see GridPlace)
  btTransform previous;  // with a rigid body: its pose at the end of the last step

  // Rooms change by the hundred bodies, made and freed in the same frame: the
  // blocks of those that went are kept for the next (see PhysicsWorld.cpp).
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* block, std::align_val_t align);
};

// The pose Bullet has, or will have once settled: the same bits either way.
inline btTransform PoseOf(const PhysicsBody& b) {
  if (!b.poseStale) return b.object.getWorldTransform();
  return btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w), ToBt(b.at));
}

// Brings Bullet's copy of a stale pose up to the body's.
inline void Settle(PhysicsBody& b) {
  if (b.poseStale) b.object.setWorldTransform(PoseOf(b));
  else b.object.getWorldTransform().setOrigin(ToBt(b.at));
  b.poseStale = false;
}

// Moves the Bullet object's pose and its copy in the body together.
inline void SetOrigin(PhysicsBody& b, const btVector3& origin) {
  b.object.getWorldTransform().setOrigin(origin);
  b.at = FromBt(origin);
}

// What a collider's IsActiveAndEnabled depends on: both epochs only grow,
// so while their sum stands, both do.
inline uint64_t ActivityEpoch() { return detail::hierarchyEpoch + detail::enableEpoch; }

// The collider's IsActiveAndEnabled, from the body while nothing it depends
// on can have changed (see ActivityEpoch).
// The stamp is one of the body's copies: each pass reads the one in its own line.
inline bool ColliderActive(const PhysicsBody& b, uint64_t& stamp) {
  const uint64_t epoch = ActivityEpoch() << 1;
  if ((stamp & ~uint64_t{1}) == epoch) return (stamp & 1) != 0;
  const bool active = b.collider->IsActiveAndEnabled();
  stamp = epoch | static_cast<uint64_t>(active);
  return active;
}
inline bool ColliderActive(const PhysicsBody& b) { return ColliderActive(b, b.activeStamp); }

// What Shape gives, called by the collider's final class where it is known.
inline ColliderShape ShapeOf(const Collider& c, PhysicsBody::EClass cls) {
  using C = PhysicsBody::EClass;
  switch (cls) {
    case C::Box: return static_cast<const BoxCollider&>(c).BoxCollider::Shape();
    case C::Sphere: return static_cast<const SphereCollider&>(c).SphereCollider::Shape();
    case C::Capsule: return static_cast<const CapsuleCollider&>(c).CapsuleCollider::Shape();
    case C::Mesh: return static_cast<const MeshCollider&>(c).MeshCollider::Shape();
    case C::Controller: return static_cast<const CharacterController&>(c).CharacterController::Shape();
    case C::Other: break;
  }
  return c.Shape();
}

inline PhysicsBody::EClass ClassOf(const Collider& c) {
  using C = PhysicsBody::EClass;
  const std::type_info& type = typeid(c);
  // Where each class has one name, as within one binary, telling them by its
  // address reads no names; the full comparisons below decide otherwise.
  const char* name = type.name();
  if (name == typeid(CharacterController).name()) return C::Controller;
  if (name == typeid(BoxCollider).name()) return C::Box;
  if (name == typeid(CapsuleCollider).name()) return C::Capsule;
  if (name == typeid(SphereCollider).name()) return C::Sphere;
  if (name == typeid(MeshCollider).name()) return C::Mesh;
  if (type == typeid(BoxCollider)) return C::Box;
  if (type == typeid(SphereCollider)) return C::Sphere;
  if (type == typeid(CapsuleCollider)) return C::Capsule;
  if (type == typeid(MeshCollider)) return C::Mesh;
  if (type == typeid(CharacterController)) return C::Controller;
  return C::Other;
}

inline PhysicsBody* BodyOf(const btCollisionObject* o) { return static_cast<PhysicsBody*>(o->getUserPointer()); }

struct TriggerPair {
  uint64_t key;
  PhysicsBody* a;  // the lower id
  PhysicsBody* b;
  bool enter;      // in the list of changes: enter or leave
  friend bool operator<(const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; }
};

// Whether two bodies may form a trigger pair, moving sides aside: a unit's
// weapon always touches its own capsule, and that never matters.
inline bool MayPair(const PhysicsBody& a, const PhysicsBody& b) {
  return (a.isTrigger || b.isTrigger) && a.owner != b.owner && (!a.unit || a.unit != b.unit);
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  SharedShapes shapes;  // outlives the bodies that use them
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  std::vector<Rigidbody*> rigidbodies;
  uint32_t nextId = 1;
  float lastDt = 0;
  std::vector<TriggerPair> overlaps;  // of the last step, sorted by key
  std::vector<TriggerPair> found;     // this step's, being gathered
  std::vector<TriggerPair> changes;   // being delivered
  // Of the step under way: the triggers and the rigid bodies in the world.
  std::vector<PhysicsBody*> triggers, flyers;
  uint64_t steps = 0;                 // physics steps ended
  PlaneGrid grid;                     // every body in the world
  // What Bullet's world lags behind in, by what queries need: solids that
  // are not controllers (every query), controllers (their moves), triggers
  // (rigid-body sweeps only). Bodies in our world not yet in Bullet's, and
  // bodies in both whose broadphase box is not yet updated.
  std::array<std::vector<PhysicsBody*>, 3> joining, stale;
  // Bodies out of the world while their collider is inactive, and the sum
  // of the activity and enable epochs when they were last looked at: one
  // whose object is activated between steps (a room entered) comes back for
  // the next query, as a new collider does at its Start.
  std::vector<PhysicsBody*> asleep;
  uint64_t asleepSeen = 0;
  uint32_t visits = 0;                // of the grid, each marking what it saw; never 0
  // Counts what may have put a solid where a controller stands: a solid
  // that came, changed or was moved other than by a controller's own move,
  // or one that went.
  uint64_t disturbances = 1;
  // Those since the last one that may have come near any controller (too
  // large for the grid's cells, or past kMostNear of them), each with the
  // count after it, for the controllers near to see: its box as it came,
  // or, for one that went, the body, which a controller's flat ground was if
  // it stood on it.
  struct Disturbance {
    Vec3 lo, hi;
    uint64_t count;
    const PhysicsBody* gone;
  };
  static constexpr size_t kMostNear = 64;
  std::vector<Disturbance> near;
  uint64_t lastWide = 0;  // the count after that one
  bool flatGroundPath = true;
  uint64_t flatMoves = 0;
  bool coreContacts = true;
  uint64_t coreAnswers = 0;
};

}  // namespace engine

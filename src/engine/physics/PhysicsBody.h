#pragma once
// The Bullet side of the world; seen only by the physics module's sources.
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneGrid.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// One collider's Bullet object and the shape it was built from. What the
// pair search and the flat moves test of every neighbour fills the first
// cache line; what they read of the near ones, the second; what a sync of
// an unchanged collider reads, the third.
constexpr uint64_t kNever = ~uint64_t{0};

struct alignas(64) PhysicsBody {
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};   // its box, as of its last pose
  const void* owner = nullptr;     // attached rigid body, else the object: colliders of one owner never pair
  const void* unit = nullptr;      // the controller whose hierarchy holds it: nor do colliders of one unit
  uint64_t visited = 0;
  uint32_t id = 0;
  bool inWorld = false;
  bool isTrigger = false;
  bool isController = false;
  bool moves = false;
  bool aabbStale = false;          // moved; its broadphase box waits in a list of Impl's
  bool levelBox = false;           // a box lying along the world's axes, whose top moves solve exactly
  ColliderShape::EKind kind = ColliderShape::EKind::Box;

  // The origin of its pose. After a controller's move, Bullet's copy waits
  // with its broadphase box (aabbStale) until a Bullet query needs it.
  alignas(64) Vec3 at{0, 0, 0};
  Vec3 dims{0, 0, 0};              // what the shape was built from, already scaled
  Vec3 halfExtents{0, 0, 0};       // of a box or capsule in its own axes, margin included; else 0
  Vec3 core{0, 0, 0};              // of a box or capsule: its half extents less the margin
  float margin = 0;
  float contactThreshold = 0;      // Bullet's for its shape

  // What the last full sync read; while none of it changed, nor any
  // transform up the chain, the Bullet side still matches the collider.
  alignas(64) Collider* collider = nullptr;
  uint64_t syncedVersion = 0;
  // The sum of the hierarchy and component epochs when rigidbody, owner and
  // unit were last looked up: both only grow, so while the sum stands, both
  // do, and so do the answers.
  uint64_t familyEpoch = 0;
  Vec3 syncedCenter{0, 0, 0};
  Vec3 syncedSize{0, 0, 0};        // the shape's, as ColliderShape has them; meshes are never the same
  float syncedRadius = 0, syncedHeight = 0;
  ColliderShape::EKind syncedKind = ColliderShape::EKind::Mesh;
  int8_t syncedAxis = 0;
  bool syncedTrigger = false;

  Rigidbody* rigidbody = nullptr;  // attached, as of the last sync
  Vec3 syncedScale{NAN, NAN, NAN};  // of its object, in the world
  // A change of what the shape was built from rebuilds it.
  bool built = false;
  int axis = -1;
  GridPlace place;  // in Impl::grid while in the world
  // A controller's last move: where it ended, the world's disturbance count
  // then, and the box it stood on wholly, straight down.
  Vec3 movedTo{NAN, NAN, NAN};
  uint64_t calmSince = 0;
  const PhysicsBody* flatGround = nullptr;
  float slopeLimitSeen = NAN, cosSlopeLimit = 0;  // see CosSlopeLimit
  std::unique_ptr<btCollisionShape> shape;
  btCollisionObject object;

  size_t index = 0;  // in Impl::bodies
  // The step it came into the world in, to stay until it is removed; with a
  // rigid body, from the end of that step on it has a last pose.
  uint64_t presentSince = kNever;
  btTransform previous;  // with a rigid body: its pose at the end of the last step
  std::vector<Vec3> meshSource;
  std::vector<int> meshIndices;
  std::vector<float> meshVertices;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
};

// Moves the Bullet object's pose and its copy in the body together.
inline void SetOrigin(PhysicsBody& b, const btVector3& origin) {
  b.object.getWorldTransform().setOrigin(origin);
  b.at = FromBt(origin);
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
  std::vector<PhysicsBody*> staleSolids, staleTriggers;  // broadphase boxes not yet updated
  uint64_t visits = 0;                // of the grid, each marking what it saw
  // Counts what may have put a solid where a controller stands: a solid
  // that came, changed or was moved other than by a controller's own move.
  uint64_t disturbances = 1;
  bool flatGroundPath = true;
  uint64_t flatMoves = 0;
  bool coreContacts = true;
  uint64_t coreAnswers = 0;
};

}  // namespace engine

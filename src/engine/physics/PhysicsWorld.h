#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/CharacterController.h"

namespace engine {

class Collider;
class Rigidbody;
struct PhysicsBody;

// The collision world, one per engine: engine.System<PhysicsWorld>().
// Colliders and rigid bodies join it when they start (a trigger, which no
// query between steps sees, at the next physics step).
//
// Each physics step (after every FixedUpdate):
//  1. rigid bodies that are not kinematic gain gravity (if they use it) and
//     move by their velocity;
//  2. every collider takes its object's world pose and scale; colliders
//     whose object went inactive, or which were disabled, leave the world,
//     and come back when active and enabled again;
//  3. trigger overlaps are compared with the previous step's: OnTriggerEnter
//     and OnTriggerExit go to the active components of both objects (and of
//     the object of an attached rigid body), each given the other collider.
//
// Queries between steps. CharacterController::Move sweeps against the world
// as it is: its own capsule is brought to its transform first and every
// controller's capsule moves with its Move, while other colliders stand
// where the last physics step put them.
//
// Triggers. A pair counts when at least one side is a trigger and at least
// one side moves (a character controller, or a collider attached to a
// rigid body); colliders of one object, or of one rigid body, never pair,
// nor do colliders within one character controller's hierarchy (a unit's
// own capsule and the hit volumes it carries).
// Rigid-body colliders are swept from their last pose, so a fast projectile
// cannot pass through a thin volume unseen.
//
// Ending an overlap. When a collider leaves the world while it overlaps,
// because its object went inactive or the collider was disabled, the overlap
// ends with a leave at the next physics step: OnTriggerExit goes to the
// active components of both sides, so the side that stays always hears it
// (a deactivated object's components are inactive and hear nothing).
// Destruction ends the overlap without a leave: it happens at the end of the
// frame, outside the physics step, often to both sides of a pair at once (a
// room unloaded, a scene cleared), and a leave then could reach components
// that are being destroyed themselves. Code that must know watches OnDestroy.
class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // After the other systems, so that poses they set this step are seen.
  SystemSlots Slots() const override { return slots::kPhysics; }
  void FixedStep(Engine& engine, float dt) override;

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity) { gravity_ = gravity; }

  // Used by the components themselves.
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void Attach(Rigidbody& body);
  void Detach(Rigidbody& body);
  ECollisionFlags MoveController(CharacterController& controller, Vec3 motion);

  // How far along the way from `from` to `to`, as a fraction in [0, 1], a
  // sphere of `radius` gets before it touches a solid collider as the last
  // physics step placed it; triggers and character controllers do not stop
  // it. 1 when the way is free.
  float SphereCast(Vec3 from, Vec3 to, float radius);
  // Moves of upright controllers on flat ground are worked out in the ground
  // plane, as exactly as the general sweeps, and so are straight falls that
  // only level tops could stop; off, every move sweeps (for comparing the
  // two). How many moves took the flat way so far.
  void SetFlatGroundPath(bool on);
  uint64_t FlatGroundMoves() const;
  // Trigger pairs of a box and a controller's capsule are decided without
  // Bullet where its answer is certain; off, Bullet decides every pair (for
  // comparing the two). How many pairs it decided so far.
  void SetCoreContactTests(bool on);
  uint64_t CoreContactAnswers() const;

  struct Impl;

 private:
  // Brings a body's Bullet state up to its collider; false if it is out.
  bool Sync(PhysicsBody& body);
  void ReleaseShape(PhysicsBody& body);
  void SyncAll();
  void Remove(PhysicsBody& body, bool sendLeaves);
  void Unlink(PhysicsBody& body);
  void EndPairsOf(PhysicsBody& body, bool sendLeaves);
  void FindOverlaps();
  void SweepOverlaps(PhysicsBody& body);
  void SendChanges();
  // After a controller's move: its place in the grid, its broadphase box later.
  void Moved(PhysicsBody& body);
  // Its box and place in the grid, from its pose.
  void Index(PhysicsBody& body);
  // A solid came, changed or was moved other than by a controller's own
  // move (its box and place as they are now): a controller whose box meets
  // its box (it too, if one) may stand in it. Or one went (`gone`): what
  // stood on it must find its ground anew.
  void Disturb(const PhysicsBody& body, bool gone = false);
  // Off the list of bodies out of the world while their collider is inactive.
  void Wake(PhysicsBody& body);
  // Bodies whose collider is active again come back: before a query, when
  // some activity changed since they were last looked at.
  void Rejoin();
  // Its broadphase box waits until a sweep needs it.
  void MarkStale(PhysicsBody& body);
  // Bullet's world brought up to ours for the queries that see solids other
  // than controllers (kStatics), all solids (kSolids), or everything (kAll).
  enum class EFlush { kStatics, kSolids, kAll };
  void FlushAabbs(EFlush what);

  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
};

}  // namespace engine

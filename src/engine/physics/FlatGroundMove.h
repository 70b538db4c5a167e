#pragma once
// Seen only by the physics module's sources.
#include <optional>

#include "engine/physics/PhysicsBody.h"

namespace engine {

struct FlatMove {
  Vec3 end;
  ECollisionFlags flags;
};

// A controller's move across flat ground among other upright controllers,
// worked out in the ground plane: its circle against theirs, its height
// kept above the top of the box it stands on. It gives what the general
// move's sweeps give, and nothing (so the general move decides) whenever
// the move could go otherwise: a motion with height, ground not wholly
// under it, anything else near, capsules meeting off their straight parts,
// or a struck side that a step might get over. The caller makes sure that
// nothing was put where the controller stands since its last move, and
// gives the cosine of its slope limit.
std::optional<FlatMove> MoveOnFlatGround(const PlaneGrid& grid, const PhysicsBody& self, const CharacterController& cc,
                                         const Vec3& start, const Vec3& motion, float cosLimit);

}  // namespace engine

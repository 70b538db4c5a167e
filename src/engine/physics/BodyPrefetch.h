#pragma once
// Requests for the cache lines a pass over many bodies will read, made a few
// bodies ahead of it. Seen only by the physics module's sources.
//
// Always inlined: a function that only prefetches counts as free of effects
// to the compiler, which then drops its calls.
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBody.h"

namespace engine::prefetch {

// The line a sync reads first, the one with its pointers.
[[gnu::always_inline]] inline void SyncLine(const PhysicsBody& b) { __builtin_prefetch(&b.collider); }

// What a sync reads through that line: the transform's stamp and the
// collider's fields (from its center on, mostly one line). Of a body that is
// not a controller (a weapon, posed anew by the animation of its parents
// most steps), the lines its new pose writes too.
[[gnu::always_inline]] inline void SyncReads(const PhysicsBody& b) {
  __builtin_prefetch(b.transform);
  __builtin_prefetch(&b.collider->center);
  if (b.colliderClass == PhysicsBody::EClass::Controller) return;
  __builtin_prefetch(&b.lo, 1);
  __builtin_prefetch(&b.at, 1);
  __builtin_prefetch(&b.place, 1);
  __builtin_prefetch(&b.rigidbody, 1);
}

// The transform's ancestor `depth` levels up (a weapon's: its arm, then
// the model; the unit's own comes with its controller), which a changed
// pose reads next; asked for once the lines below it are in. Every request
// more holds a slot of the few the core tracks at once, so no more are made.
[[gnu::always_inline]] inline void PoseAncestor(const PhysicsBody& b, int depth) {
  if (b.colliderClass == PhysicsBody::EClass::Controller) return;
  const Transform* t = b.transform->Parent();
  for (int k = 1; t && k < depth; ++k) t = t->Parent();
  if (t) __builtin_prefetch(t);
}

// What the pair search reads of every trigger: its box and its flags. (Its
// pose, for the tests that decide without Bullet, only few need.)
[[gnu::always_inline]] inline void PairSearch(const PhysicsBody& b) { __builtin_prefetch(&b.lo); }

}  // namespace engine::prefetch

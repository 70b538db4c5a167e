#pragma once
// The heap under every scene object. Desktop builds link mimalloc, which keeps
// each size of object together; on large pages a battle's thousands of small
// objects stop missing the TLB on most accesses.
namespace engine {

// Later heap growth comes in large pages where the allocator and the system
// allow it; idempotent, and nothing where the system's allocator stands.
void PreferLargeHeapPages();

}  // namespace engine

#pragma once
// Memory for reference-counted objects. Big scenes are walked every frame,
// so their nodes and actions are packed side by side in large regions (which
// the system may back with huge pages) instead of scattered over the heap,
// and an object made after one died takes its place. One list of free places
// per size, per thread.
#include <cstddef>

namespace engine {

class RefArena {
 public:
  static void* allocate(size_t bytes);
  static void release(void* p, size_t bytes);
  // Largest object size served from the regions; bigger ones use the heap.
  static constexpr size_t kMaxBytes = 512;
  static constexpr size_t kStep = 16;
};

}  // namespace engine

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

// For the small lists an object keeps (a node's timers), so that they sit
// with the object instead of elsewhere on the heap.
template <class T>
struct ArenaAllocator {
  using value_type = T;
  ArenaAllocator() = default;
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>&) {}  // NOLINT: rebinding
  T* allocate(size_t n) { return static_cast<T*>(RefArena::allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { RefArena::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const ArenaAllocator<U>&) const { return true; }
};

}  // namespace engine

#include "engine/base/RefArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

// Under AddressSanitizer free places are poisoned, so touching a dead object
// is still caught although its memory stays with us.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRUNE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRUNE_ASAN 1
#endif
#endif
#ifdef KESTRUNE_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr size_t kRegionBytes = 2u << 20;
constexpr size_t kClasses = RefArena::kMaxBytes / RefArena::kStep;

struct FreePlace {
  FreePlace* next;
};

// Every region ever made, never freed: an object may outlive every static and
// the thread that made it, and leak checkers must still see its pointers.
void keepRegion(void* region) {
  static auto* regions = new std::vector<void*>;
  static auto* guard = new std::mutex;
  std::lock_guard<std::mutex> lock(*guard);
  regions->push_back(region);
}

struct ThreadArena {
  FreePlace* free[kClasses] = {};
  char* next = nullptr;
  char* end = nullptr;
};

ThreadArena& arena() {
  thread_local ThreadArena a;
  return a;
}

size_t classOf(size_t bytes) { return (bytes + RefArena::kStep - 1) / RefArena::kStep - 1; }

bool newRegion(ThreadArena& a) {
  void* region = ::operator new(kRegionBytes, std::align_val_t(kRegionBytes), std::nothrow);
  if (!region) return false;
  keepRegion(region);
  ::madvise(region, kRegionBytes, MADV_HUGEPAGE);
  POISON(region, kRegionBytes);
  a.next = static_cast<char*>(region);
  a.end = a.next + kRegionBytes;
  return true;
}

}  // namespace

void* RefArena::allocate(size_t bytes) {
  if (bytes == 0 || bytes > kMaxBytes) return ::operator new(bytes);
  ThreadArena& a = arena();
  const size_t c = classOf(bytes);
  const size_t size = (c + 1) * kStep;
  if (FreePlace* place = a.free[c]) {
    UNPOISON(place, size);
    a.free[c] = place->next;
    return place;
  }
  if (static_cast<size_t>(a.end - a.next) < size && !newRegion(a)) throw std::bad_alloc();
  void* p = a.next;
  a.next += size;
  UNPOISON(p, size);
  return p;
}

void RefArena::release(void* p, size_t bytes) {
  if (!p) return;
  if (bytes == 0 || bytes > kMaxBytes) {
    ::operator delete(p);
    return;
  }
  ThreadArena& a = arena();
  const size_t c = classOf(bytes);
  auto* place = static_cast<FreePlace*>(p);
  place->next = a.free[c];
  a.free[c] = place;
  POISON(p, (c + 1) * kStep);
}

}  // namespace engine

// Objects live in the engine's own regions; a dead node must still read as
// dead memory to the address checker, and places are reused size by size.
#include <gtest/gtest.h>

#include "engine/base/RefArena.h"
#include "engine/scene/Sprite.h"

#if defined(__SANITIZE_ADDRESS__)
#define ARENA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARENA_TEST_ASAN 1
#endif
#endif
#ifdef ARENA_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::RefArena;

TEST(RefArena, PlacesAreReusedWithinTheirSizeAndBigOnesGoToTheHeap) {
  void* a = RefArena::allocate(100);
  void* b = RefArena::allocate(100);
  EXPECT_NE(a, b);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
  RefArena::release(a, 100);
  void* other = RefArena::allocate(300);
  EXPECT_NE(other, a);
  EXPECT_EQ(RefArena::allocate(97), a) << "the same size class takes the place back";
  void* big = RefArena::allocate(RefArena::kMaxBytes + 1);
  ASSERT_NE(big, nullptr);
  RefArena::release(big, RefArena::kMaxBytes + 1);
  for (void* p : {a, b}) RefArena::release(p, 100);
  RefArena::release(other, 300);
}

#ifdef ARENA_TEST_ASAN
TEST(RefArena, ADeadNodeIsPoisoned) {
  engine::Node* n = engine::Node::create();
  n->retain();
  engine::ReleasePool::get().drain();
  const void* at = n;
  EXPECT_FALSE(__asan_address_is_poisoned(at));
  n->release();
  EXPECT_TRUE(__asan_address_is_poisoned(at));
}
#endif

}  // namespace

// Nodes live in the engine's own regions; a dead node must still read as
// dead memory to the address checker, and places are reused size by size.
#include <gtest/gtest.h>

#include "engine/scene/NodeArena.h"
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

using engine::NodeArena;

TEST(NodeArena, PlacesAreReusedWithinTheirSizeAndBigOnesGoToTheHeap) {
  void* a = NodeArena::allocate(100);
  void* b = NodeArena::allocate(100);
  EXPECT_NE(a, b);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
  NodeArena::release(a, 100);
  void* other = NodeArena::allocate(300);
  EXPECT_NE(other, a);
  EXPECT_EQ(NodeArena::allocate(97), a) << "the same size class takes the place back";
  void* big = NodeArena::allocate(NodeArena::kMaxBytes + 1);
  ASSERT_NE(big, nullptr);
  NodeArena::release(big, NodeArena::kMaxBytes + 1);
  for (void* p : {a, b}) NodeArena::release(p, 100);
  NodeArena::release(other, 300);
}

#ifdef ARENA_TEST_ASAN
TEST(NodeArena, ADeadNodeIsPoisoned) {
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

// Nodes come from the ordinary heap: under the address checker a node read
// after its last release is reported, even once a new node of the same size
// has been made in the meantime.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"

#if defined(__SANITIZE_ADDRESS__)
#define NODE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODE_TEST_ASAN 1
#endif
#endif

namespace {

#ifdef NODE_TEST_ASAN
int readAfterRelease() {
  engine::Node* n = engine::Node::create();
  n->retain();
  engine::ReleasePool::get().drain();
  n->setTag(7);
  n->release();
  engine::Node* next = engine::Node::create();
  next->retain();
  engine::ReleasePool::get().drain();
  volatile int tag = n->tag();  // dead: the checker stops here
  next->release();
  return tag;
}

TEST(NodeMemory, ADeadNodeReadIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(readAfterRelease(), "heap-use-after-free");
}
#else
TEST(NodeMemory, ADeadNodeReadIsReported) { GTEST_SKIP() << "needs the address checker"; }
#endif

}  // namespace

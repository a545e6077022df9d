/*
 * Checks the queue that carries work from other threads to the main one. Posting only stores a
 * function; a drain runs what is pending on the calling thread, keeps each poster's order and
 * leaves what is posted meanwhile for the next drain. The queue is a single shared object, so the
 * first fixture empties it around each test and names the test's thread as the main one. The frame
 * test at the end lets the engine do the draining.
 */
#include "engine/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/EngineTest.h"

namespace {

using engine::MainThreadQueue;

class MainThreadQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queue().clear();
    queue().setMainThread(std::this_thread::get_id());
  }
  void TearDown() override { queue().clear(); }
  static MainThreadQueue& queue() { return MainThreadQueue::get(); }
};

TEST_F(MainThreadQueueTest, RunsPostsFromManyThreadsOnTheMainThreadKeepingEachThreadsOrder) {
  constexpr int kThreads = 6;
  constexpr int kPerThread = 500;
  std::vector<std::vector<int>> seen(kThreads);  // touched by the main thread only
  int offMain = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // t and i are captured by value because both loops have moved on by the time the function
        // runs.
        queue().post([&, t, i] {
          if (!queue().onMainThread()) ++offMain;
          seen[t].push_back(i);
        });
      }
    });
  }
  // Drain while they post, as frames would.
  size_t total = 0;
  while (total < size_t(kThreads * kPerThread)) {
    queue().drain();
    total = 0;
    for (const auto& s : seen) total += s.size();
    // Leaves before waiting: once all 3000 functions have run no further post comes, and
    // waitForPosts would sit out its 20 seconds.
    if (total == size_t(kThreads * kPerThread)) break;
    queue().waitForPosts(std::chrono::seconds(20));  // more are on their way
  }
  for (auto& p : posters) p.join();
  queue().drain();

  EXPECT_EQ(offMain, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  EXPECT_EQ(queue().pending(), 0u);
}

TEST_F(MainThreadQueueTest, WhatIsPostedWhileDrainingWaitsForTheNextDrain) {
  std::vector<std::string> ran;
  queue().post([&] {
    ran.push_back("a");
    queue().post([&] { ran.push_back("c"); });
  });
  queue().post([&] { ran.push_back("b"); });

  // Runs "a" and "b" but not the "c" that "a" adds. Without this rule a function that posts itself
  // again would keep one drain going without end.
  queue().drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(queue().pending(), 1u);
  queue().drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MainThreadQueueTest, ClearDropsWhatIsPending) {
  int runs = 0;
  queue().post([&] { ++runs; });
  queue().post([&] { ++runs; });
  EXPECT_EQ(queue().pending(), 2u);
  queue().clear();
  queue().drain();
  EXPECT_EQ(runs, 0);
}

TEST_F(MainThreadQueueTest, WaitForPostsWakesOnAPostFromAnotherThread) {
  // A zero timeout only asks whether something is pending.
  EXPECT_FALSE(queue().waitForPosts(std::chrono::milliseconds(0)));
  std::thread poster([] { queue().post([] {}); });
  EXPECT_TRUE(queue().waitForPosts(std::chrono::seconds(20)));
  poster.join();
  // Waiting does not use up the post: the answer stays true until a drain empties the queue.
  EXPECT_TRUE(queue().waitForPosts(std::chrono::milliseconds(0))) << "still pending";
  queue().drain();
  EXPECT_FALSE(queue().waitForPosts(std::chrono::milliseconds(0)));
}

class QueueInFrameTest : public EngineTest {};

TEST_F(QueueInFrameTest, PostsRunAtTheStartOfTheNextFrameBeforeTimers) {
  std::vector<std::string> order;
  engine::Scene* scene = startScene();
  scene->schedule("tick", [&](float) {
    order.push_back("timer");
    // Comes too late for this frame's drain, so it runs at the start of the second step, ahead of
    // that frame's timer.
    MainThreadQueue::get().post([&] { order.push_back("posted by timer"); });
  });
  MainThreadQueue::get().post([&] { order.push_back("posted before"); });
  EXPECT_TRUE(order.empty()) << "posting never runs anything by itself";

  step();
  EXPECT_EQ(order, (std::vector<std::string>{"posted before", "timer"}));
  step();
  EXPECT_EQ(order, (std::vector<std::string>{"posted before", "timer", "posted by timer", "timer"}));
}

}  // namespace

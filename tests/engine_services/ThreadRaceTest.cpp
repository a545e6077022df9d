// Work that crosses threads: posts from a worker racing the release of their
// target, and HTTP replies racing the end of their owner. Also built on its
// own with ThreadSanitizer (scripts/tsan.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"
#include "engine_services/ServiceTestSupport.h"
#include "engine_services/GatedServer.h"

namespace {

using engine::MainThreadQueue;
using engine::Ref;
using engine::RefPtr;
using engine::WeakRef;

// Counts its own calls; the test reads the count only on the main thread.
class Target : public engine::Node {
 public:
  static Target* create() { return engine::makeNode<Target>(); }
  int calls = 0;
  long sum = 0;
};

// A payload made on the worker and let go on the main thread.
class Payload : public Ref {
 public:
  Payload(int v, std::atomic<int>* freed) : value(v), freed_(freed) {}
  ~Payload() override { ++*freed_; }
  const int value;

 private:
  std::atomic<int>* freed_;
};

class ThreadRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThreadQueue::get().clear();
    MainThreadQueue::get().setMainThread(std::this_thread::get_id());
  }
  void TearDown() override {
    MainThreadQueue::get().clear();
    engine::ReleasePool::get().drain();
  }
};

TEST_F(ThreadRaceTest, PostsFromAWorkerStopReachingTheirTargetOnceItIsReleased) {
  constexpr int kPosts = 4000;
  auto* target = new Target();  // the main thread's one reference
  const WeakRef<Target> handle(target);
  std::atomic<int> freed{0};
  std::atomic<bool> go{false};

  std::thread worker([handle, &freed, &go] {
    while (!go) std::this_thread::yield();
    for (int i = 1; i <= kPosts; ++i) {
      // Plain data and a handle; the payload's only reference travels along.
      RefPtr<Payload> data = RefPtr<Payload>::adopt(new Payload(i, &freed));
      MainThreadQueue::get().postFor<Target>(
          handle, [data = std::move(data)](Target* t) {
            ++t->calls;
            t->sum += data->value;
          });
    }
  });

  go = true;
  int seenAtRelease = -1;
  while (seenAtRelease < 0 || freed < kPosts) {
    MainThreadQueue::get().drain();
    if (seenAtRelease < 0 && target->calls >= kPosts / 4) {
      seenAtRelease = target->calls;
      target->release();  // while the worker is still posting
      EXPECT_EQ(handle.get(), nullptr);
    }
    if (seenAtRelease < 0 && freed >= kPosts) {
      // The worker was faster than the drains; release now.
      seenAtRelease = target->calls;
      target->release();
    }
    std::this_thread::yield();
  }
  worker.join();
  MainThreadQueue::get().drain();
  EXPECT_GT(seenAtRelease, 0);
  EXPECT_EQ(freed.load(), kPosts);  // every payload let go exactly once
}

using svctest::GatedServer;

class OwnedRequestTest : public ThreadRaceTest {
 protected:
  static engine::HttpRequest get(const std::string& url) {
    engine::HttpRequest r;
    r.url = url;
    return r;
  }
  // Waits until every completion of the client has reached the queue and run.
  bool settle() {
    return svctest::drainUntil([this] {
      return client_.inFlight() == 0 && MainThreadQueue::get().pending() == 0;
    });
  }
  GatedServer server_;
  engine::HttpClient client_;  // after the server: shut down before it
};

TEST_F(OwnedRequestTest, AReplyThatArrivesAfterItsOwnerDiedIsDropped) {
  auto* owner = new Target();
  auto* witness = new Target();
  bool ownerCalled = false;
  std::optional<std::string> witnessGot;
  ASSERT_TRUE(client_.send(get(server_.url("/a")), WeakRef<Ref>(owner),
                           [&ownerCalled, owner](const engine::HttpResponse&) {
                             ownerCalled = true;
                             ++owner->calls;  // would be a use after free
                           }));
  ASSERT_TRUE(client_.send(get(server_.url("/b")), WeakRef<Ref>(witness),
                           [&witnessGot](const engine::HttpResponse& r) { witnessGot = r.body; }));
  ASSERT_TRUE(server_.waitForRequests(2));
  owner->release();  // the screen goes while its reply is on the way
  // Its end cancels the request: it is over before the server answers.
  ASSERT_TRUE(svctest::drainUntil([&] { return client_.inFlight() == 1; }));
  server_.open();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(ownerCalled);
  EXPECT_EQ(witnessGot, "late /b");
  witness->release();
}

TEST_F(OwnedRequestTest, AReplyAlreadyQueuedIsDroppedWhenItsOwnerDiesFirst) {
  auto* owner = new Target();
  bool called = false;
  ASSERT_TRUE(client_.send(get(server_.url("/a")), WeakRef<Ref>(owner),
                           [&called](const engine::HttpResponse&) { called = true; }));
  server_.open();
  // The reply reaches the queue, then the owner ends before the next drain.
  while (client_.inFlight() != 0) MainThreadQueue::get().waitForPosts(std::chrono::milliseconds(50));
  owner->release();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(called);
}

TEST_F(OwnedRequestTest, CleaningANodeUpCancelsItsRequestsButNotOthers) {
  RefPtr<Target> owner(Target::create());
  RefPtr<Target> other(Target::create());
  int ownerCalls = 0, otherCalls = 0;
  ASSERT_TRUE(client_.send(get(server_.url("/a")), WeakRef<Ref>(owner.get()),
                           [&](const engine::HttpResponse&) { ++ownerCalls; }));
  ASSERT_TRUE(client_.send(get(server_.url("/b")), WeakRef<Ref>(other.get()),
                           [&](const engine::HttpResponse&) { ++otherCalls; }));
  ASSERT_TRUE(server_.waitForRequests(2));
  owner->cleanup();  // still alive, but done with its work
  // The cancelled request ends without waiting for the server.
  ASSERT_TRUE(svctest::drainUntil([&] { return client_.inFlight() == 1; }));
  server_.open();
  ASSERT_TRUE(settle());
  EXPECT_EQ(ownerCalls, 0);
  EXPECT_EQ(otherCalls, 1);
}

}  // namespace

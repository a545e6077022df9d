#include "engine_services/ServiceTestSupport.h"

#include "engine/services/MainThreadQueue.h"

namespace svctest {

bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  using namespace std::chrono;
  auto deadline = steady_clock::now() + limit;
  auto& queue = engine::MainThreadQueue::get();
  for (;;) {
    queue.drain();
    if (done()) return true;
    auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    if (left <= milliseconds(0)) return false;
    // Completions arrive as posts: wait for the next one, not for a time.
    queue.waitForPosts(left);
  }
}

}  // namespace svctest

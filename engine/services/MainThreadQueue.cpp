/*
 * Hands functions from any thread to the one that drains, through a vector guarded by a mutex.
 * post() appends and wakes waitForPosts(); drain() takes the whole batch and runs it in order.
 */
#include "engine/services/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::get() {
  static MainThreadQueue q;
  return q;
}

void MainThreadQueue::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  posted_.notify_all();
}

void MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so the functions run unlocked: one that calls post() would otherwise deadlock on
    // the mutex.
    batch.swap(queue_);
  }
  for (auto& fn : batch) fn();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

bool MainThreadQueue::waitForPosts(std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return posted_.wait_for(lock, limit, [this] { return !queue_.empty(); });
}

void MainThreadQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

}  // namespace engine

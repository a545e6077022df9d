#pragma once
// Functions posted from any thread, run on the main thread at the start of
// the next frame in posting order. What is posted while draining waits for
// the following frame.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class MainThreadQueue {
 public:
  static MainThreadQueue& get();
  void post(std::function<void()> fn);
  // Posts work for an object: only the handle travels, and `fn` runs with
  // the object if it is still alive when the post is due, else it is
  // dropped. The handle is taken on the main thread (or is a node's, alive
  // while posting); `fn` carries plain data and is destroyed on the main
  // thread.
  template <class T>
  void postFor(const WeakRef<T>& target, std::function<void(T*)> fn) {
    post([target, fn = std::move(fn)] {
      if (T* object = target.get()) fn(object);
    });
  }
  // Runs what was queued before this call (main thread; the director calls it).
  void drain();
  size_t pending() const;
  // Blocks until something is pending or `limit` ran out; true when pending.
  // Lets a headless loop wait for the network without spinning.
  bool waitForPosts(std::chrono::milliseconds limit) const;
  // The thread that drains (set once at start-up; tests may reset it).
  void setMainThread(std::thread::id id) { mainThread_ = id; }
  bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
  void clear();

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable posted_;
  std::vector<std::function<void()>> queue_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

}  // namespace engine

#pragma once
// Work that finishes later on behalf of an owner object (HTTP requests and
// the like). A service that takes such work registers a canceller; when the
// owner dies, or a node is cleaned up, every canceller is asked to drop the
// owner's work, so nothing of it completes afterwards.
#include <functional>

namespace engine {

class PendingWork {
 public:
  // Called on the main thread with the owner's address (never dereferenced).
  using Canceller = std::function<void(const void* owner)>;

  // Returns an id for removeCanceller. Any thread.
  static int addCanceller(Canceller cancel);
  static void removeCanceller(int id);

  // A service counts the owned work it holds, so that the many owners
  // without any cost nothing when they end. Any thread.
  static void began();
  static void ended();

  // Main thread: asks every canceller to drop what `owner` is waiting for.
  static void cancelFor(const void* owner);
};

}  // namespace engine

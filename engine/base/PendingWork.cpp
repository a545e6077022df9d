/*
 * Keeps one process-wide list of cancel callbacks and an atomic count of outstanding work.
 * cancelFor passes the owner's address to each callback, but returns before taking the lock while
 * the count is zero, so began must precede any work that should be cancellable.
 */
#include "engine/base/PendingWork.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<int, PendingWork::Canceller>> cancellers;
  int nextId = 1;
  std::atomic<long> outstanding{0};
};

// Never destroyed: objects may still end (and ask it) during exit.
Registry& registry() {
  static Registry* r = new Registry();
  return *r;
}

}  // namespace

int PendingWork::addCanceller(Canceller cancel) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  const int id = r.nextId++;
  r.cancellers.emplace_back(id, std::move(cancel));
  return id;
}

void PendingWork::removeCanceller(int id) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto it = r.cancellers.begin(); it != r.cancellers.end(); ++it) {
    if (it->first != id) continue;
    r.cancellers.erase(it);
    return;
  }
}

void PendingWork::began() { ++registry().outstanding; }

void PendingWork::ended() { --registry().outstanding; }

void PendingWork::cancelFor(const void* owner) {
  Registry& r = registry();
  if (!owner || r.outstanding.load() <= 0) return;
  // The lock stays held while the cancellers run, so none may add or remove a canceller from
  // inside; calling ended there is fine, as it touches only the atomic.
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto& entry : r.cancellers) entry.second(owner);
}

}  // namespace engine

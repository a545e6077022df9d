#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/PendingWork.h"

namespace engine {

Ref::~Ref() {
  if (!alive_) return;  // no handle was ever taken: nothing can wait on us
  *alive_ = false;
  PendingWork::cancelFor(this);
}

const std::shared_ptr<bool>& Ref::aliveFlag() {
  if (!alive_) alive_ = std::make_shared<bool>(true);
  return alive_;
}

void Ref::release() {
  if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
  ReleasePool::get().add(this);
  return this;
}

ReleasePool& ReleasePool::get() {
  static ReleasePool pool;
  return pool;
}

void ReleasePool::drain() {
  // A destructor may autorelease more objects; keep going until empty.
  while (!pending_.empty()) {
    std::vector<Ref*> batch;
    batch.swap(pending_);
    for (Ref* r : batch) r->release();
  }
}

bool ReleasePool::contains(const Ref* r) const {
  return std::find(pending_.begin(), pending_.end(), r) != pending_.end();
}

}  // namespace engine

#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/PendingWork.h"

namespace engine {

namespace {

// Slots given back, taken again first. Like the table, never destroyed:
// objects held by other statics die after this file's statics would.
std::vector<uint32_t>& freeSlots() {
  static auto* slots = new std::vector<uint32_t>;
  return *slots;
}

}  // namespace

std::vector<uint32_t>& LiveSlots::generations() {
  // Slot 0 stands for "none".
  static auto* table = new std::vector<uint32_t>(1, 0);
  return *table;
}

uint32_t LiveSlots::take(uint32_t* generation) {
  std::vector<uint32_t>& table = generations();
  std::vector<uint32_t>& spare = freeSlots();
  uint32_t slot;
  if (!spare.empty()) {
    slot = spare.back();
    spare.pop_back();
  } else {
    slot = static_cast<uint32_t>(table.size());
    table.push_back(0);
  }
  *generation = table[slot];
  return slot;
}

void LiveSlots::retire(uint32_t slot) {
  // A slot whose generation reaches the last value is never used again, so
  // no old handle can ever read a newcomer as its object.
  constexpr uint32_t kWornOut = UINT32_MAX;
  if (++generations()[slot] != kWornOut) freeSlots().push_back(slot);
}

Ref::~Ref() {
  if (!slot_) return;  // no handle was ever taken: nothing can wait on us
  LiveSlots::retire(slot_);
  PendingWork::cancelFor(this);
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

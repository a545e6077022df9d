/*
 * Holds one reference per slot, so an object added twice is retained twice. Removal takes the
 * pointer out of the list before releasing it, because a release may destroy the object and run
 * code that looks at this array.
 */
#include "engine/base/RefArray.h"

#include <algorithm>

namespace engine {

RefArray* RefArray::create() { return makeRef<RefArray>(); }

RefArray::~RefArray() { clear(); }

void RefArray::add(Ref* r) {
  if (!r) return;
  r->retain();
  items_.push_back(r);
}

void RefArray::insert(size_t index, Ref* r) {
  if (!r) return;
  r->retain();
  // An index past the end is clamped: inserting at 9 into three items appends.
  items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), r);
}

bool RefArray::remove(Ref* r) {
  auto it = std::find(items_.begin(), items_.end(), r);
  if (it == items_.end()) return false;
  items_.erase(it);
  r->release();
  return true;
}

void RefArray::removeAt(size_t index) {
  if (index >= items_.size()) return;
  Ref* r = items_[index];
  items_.erase(items_.begin() + static_cast<long>(index));
  r->release();
}

void RefArray::clear() {
  std::vector<Ref*> old;
  old.swap(items_);
  for (Ref* r : old) r->release();
}

bool RefArray::contains(const Ref* r) const { return indexOf(r) >= 0; }

long RefArray::indexOf(const Ref* r) const {
  auto it = std::find(items_.begin(), items_.end(), r);
  return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

}  // namespace engine

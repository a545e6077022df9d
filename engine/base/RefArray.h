#pragma once
// A retaining array of reference-counted objects ("engine array").
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class RefArray : public Ref {
 public:
  static RefArray* create();  // autoreleased
  ~RefArray() override;

  void add(Ref* r);                 // retains; null ignored
  void insert(size_t index, Ref* r);
  bool remove(Ref* r);              // first occurrence; releases
  void removeAt(size_t index);
  void clear();
  Ref* at(size_t index) const { return items_[index]; }
  size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  bool contains(const Ref* r) const;
  long indexOf(const Ref* r) const;  // -1 when absent
  Ref* last() const { return items_.empty() ? nullptr : items_.back(); }
  const std::vector<Ref*>& items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<Ref*> items_;
};

}  // namespace engine

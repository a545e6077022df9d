#include "engine/base/Boxed.h"

namespace engine {

IntBox* IntBox::create(int v) {
  auto* b = new IntBox(v);
  b->autorelease();
  return b;
}

StringBox* StringBox::create(std::string v) {
  auto* b = new StringBox(std::move(v));
  b->autorelease();
  return b;
}

}  // namespace engine

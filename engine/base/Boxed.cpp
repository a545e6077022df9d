/*
 * Makes the boxes through makeRef, so each is returned already autoreleased.
 */
#include "engine/base/Boxed.h"

namespace engine {

IntBox* IntBox::create(int v) { return makeRef<IntBox>(v); }

StringBox* StringBox::create(std::string v) { return makeRef<StringBox>(std::move(v)); }

}  // namespace engine

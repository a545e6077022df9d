/*
 * Holds one replaceable navigator pointer for the program, with a GameRoutes object built on first
 * use as fallback.
 */
#include "navigation/Navigation.h"

#include "navigation/GameRoutes.h"

namespace navigation {
namespace {

Navigator*& current() {
  static Navigator* set = nullptr;
  return set;
}

}  // namespace

Navigator& get() {
  static GameRoutes routes;
  return current() ? *current() : routes;
}

void set(Navigator* navigator) { current() = navigator; }

}  // namespace navigation

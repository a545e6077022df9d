/*
 * Wraps an int or a string in a Ref. The constructors are private and RefFactory is a friend, so
 * boxes come from create, and a caller that keeps one past the pool's next drain must retain it.
 */
#pragma once
// Small reference-counted boxes for values passed through Ref-typed callbacks.
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class IntBox : public Ref {
 public:
  static IntBox* create(int v);  // autoreleased
  int value() const { return value_; }
  void value(int v) { value_ = v; }

 private:
  explicit IntBox(int v) : value_(v) {}
  friend struct RefFactory;
  int value_;
};

class StringBox : public Ref {
 public:
  static StringBox* create(std::string v);  // autoreleased
  const std::string& value() const { return value_; }
  void value(std::string v) { value_ = std::move(v); }

 private:
  explicit StringBox(std::string v) : value_(std::move(v)) {}
  friend struct RefFactory;
  std::string value_;
};

}  // namespace engine

#pragma once
// The actions one node runs. Most nodes run none or one; that one lives in
// the list itself, so the frame reaches it without another hop through the
// heap. More than one move to an array of their own.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

class Action;

class ActionList {
 public:
  ActionList() = default;
  ~ActionList() {
    if (onHeap()) delete[] heap_;
  }
  ActionList(const ActionList&) = delete;
  ActionList& operator=(const ActionList&) = delete;

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  // Whether the first action sits inside the list.
  bool inlineFirst() const { return !onHeap(); }
  Action** data() { return onHeap() ? heap_ : &one_; }
  Action* const* data() const { return onHeap() ? heap_ : &one_; }
  Action** begin() { return data(); }
  Action** end() { return data() + size_; }
  Action* const* begin() const { return data(); }
  Action* const* end() const { return data() + size_; }
  Action*& operator[](size_t i) { return data()[i]; }
  Action* operator[](size_t i) const { return data()[i]; }
  Action* front() const { return data()[0]; }

  void push_back(Action* a) {
    if (size_ == capacity_) grow();
    data()[size_++] = a;
  }
  Action** erase(Action** at) { return erase(at, at + 1); }
  Action** erase(Action** from, Action** to) {
    std::move(to, end(), from);
    size_ -= static_cast<uint32_t>(to - from);
    return from;
  }
  void clear() { size_ = 0; }

 private:
  bool onHeap() const { return capacity_ > 1; }
  void grow() {
    const uint32_t capacity = capacity_ < 4 ? 4 : capacity_ * 2;
    Action** more = new Action*[capacity];
    std::copy(begin(), end(), more);
    if (onHeap()) delete[] heap_;
    heap_ = more;
    capacity_ = capacity;
  }

  union {
    Action* one_ = nullptr;
    Action** heap_;
  };
  uint32_t size_ = 0;
  uint32_t capacity_ = 1;
};

}  // namespace engine

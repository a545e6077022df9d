#pragma once
// Reference counting. Objects start with one reference owned by whoever made
// them; `autorelease` hands that reference to the release pool, which drops it
// at the end of the frame.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Liveness of objects that weak handles point at. Each handled object owns a
// slot; the slot's generation moves on when the object dies, so a handle
// holding the old generation reads dead. Main thread only.
class LiveSlots {
 public:
  static uint32_t take(uint32_t* generation);
  static void retire(uint32_t slot);
  static bool alive(uint32_t slot, uint32_t generation) {
    return slot != 0 && slot < generations().size() && generations()[slot] == generation;
  }

 private:
  static std::vector<uint32_t>& generations();
};

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain() { ++refs_; }
  void release() {  // deletes at zero
    if (--refs_ == 0) delete this;
  }
  Ref* autorelease();
  int refCount() const { return refs_; }

 protected:
  // Gives this object its liveness slot now. Main thread only; an object
  // that has one may be handed to weak handles on any thread (nodes take
  // theirs at construction for that reason).
  void takeLiveSlot() {
    if (!slot_) slot_ = LiveSlots::take(&generation_);
  }

 private:
  template <class T>
  friend class WeakRef;

  int refs_ = 1;
  uint32_t slot_ = 0;  // 0: no handle was ever taken
  uint32_t generation_ = 0;
};

// Objects whose pending release runs at the end of the current frame.
class ReleasePool {
 public:
  static ReleasePool& get();
  void add(Ref* r) { pending_.push_back(r); }
  // Releases everything added so far (also what a release adds while draining).
  void drain();
  size_t size() const { return pending_.size(); }
  bool contains(const Ref* r) const;

 private:
  std::vector<Ref*> pending_;
};

// Plain reference-counted objects (values, textures, actions: no init step)
// are made with their constructor's arguments and handed to the release
// pool. Classes with a private constructor befriend RefFactory. Nodes use
// makeNode (engine/scene/Node.h) instead.
struct RefFactory {
  template <class T, class... Args>
  static T* make(Args&&... args) {
    T* r = new T(std::forward<Args>(args)...);
    r->autorelease();
    return r;
  }
};

template <class T, class... Args>
T* makeRef(Args&&... args) {
  return RefFactory::make<T>(std::forward<Args>(args)...);
}

// Owning smart pointer for our own code: retains on copy, releases on drop.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~RefPtr() { if (p_) p_->release(); }
  RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
  // Takes over a reference the caller already owns (no extra retain).
  static RefPtr adopt(T* p) { RefPtr r; r.p_ = p; return r; }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() { RefPtr().swap(*this); }
  void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

 private:
  T* p_ = nullptr;
};

// A handle that does not keep its object alive and reads null once the object
// has died. Copies may travel to other threads (a reply, a Java callback), but
// it is turned back into the object only on the main thread.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* p) : p_(p) {  // NOLINT: implicit by design
    if (!p_) return;
    Ref* r = p_;
    r->takeLiveSlot();
    slot_ = r->slot_;
    generation_ = r->generation_;
  }
  // A handle to a derived object is a handle to its base.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakRef(const WeakRef<U>& o) : p_(o.p_), slot_(o.slot_), generation_(o.generation_) {}  // NOLINT: implicit by design
  T* get() const { return p_ && LiveSlots::alive(slot_, generation_) ? p_ : nullptr; }
  bool expired() const { return get() == nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = WeakRef(); }
  // The address the handle was made from, alive or not, for telling owners
  // apart on any thread. Never dereferenced.
  const void* identity() const { return p_; }

 private:
  template <class U>
  friend class WeakRef;
  T* p_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine

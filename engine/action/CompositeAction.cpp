// Actions made of other actions: sequence, together, repeat, forever.
// Each keeps its own count of the time it handed to a part, so that the time
// a part did not need carries over into the next one.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/action/Action.h"

namespace engine {

namespace {

// The parts of a composite. Two parts or fewer (most sequences, every repeat)
// live inside the action itself: stepping a big scene's nested actions then
// follows one pointer per level, not two.
class Parts {
 public:
  explicit Parts(const std::vector<Action*>& parts) {
    size_t n = 0;
    for (Action* a : parts)
      if (a) ++n;
    if (n > kInline) more_ = std::make_unique<RefPtr<Action>[]>(n);
    RefPtr<Action>* into = data();
    for (Action* a : parts)
      if (a) into[size_++] = a;
  }
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const RefPtr<Action>& operator[](size_t i) const { return data()[i]; }
  const RefPtr<Action>* begin() const { return data(); }
  const RefPtr<Action>* end() const { return data() + size_; }

 private:
  static constexpr size_t kInline = 2;
  RefPtr<Action>* data() { return more_ ? more_.get() : inline_; }
  const RefPtr<Action>* data() const { return more_ ? more_.get() : inline_; }
  RefPtr<Action> inline_[kInline];
  std::unique_ptr<RefPtr<Action>[]> more_;
  uint32_t size_ = 0;
};

// Holds its parts retained; null parts are dropped.
class Composite : public Action {
 protected:
  explicit Composite(std::vector<Action*> parts) : parts_(parts) {}
  std::vector<Action*> cloneParts() const {
    std::vector<Action*> copies;
    for (const RefPtr<Action>& a : parts_) copies.push_back(a->clone());
    return copies;
  }
  // Subclasses' fields may use the room at its end.
  [[no_unique_address]] Parts parts_;
};

class Sequence : public Composite {
 public:
  explicit Sequence(std::vector<Action*> steps) : Composite(std::move(steps)) {}

  void start(Node* target) override {
    Action::start(target);
    index_ = 0;
    currentStarted_ = false;
  }

  void step(float dt) override {
    float left = dt;
    while (target_ && index_ < parts_.size()) {
      Action* cur = parts_[index_].get();
      if (!currentStarted_) {
        cur->start(target_);
        currentStarted_ = true;
        given_ = 0;
      }
      cur->step(left);
      if (!target_) return;  // stopped from inside a callback
      given_ += left;
      if (!cur->done()) return;
      cur->stop();
      left = std::max(0.0f, given_ - cur->duration());
      currentStarted_ = false;
      ++index_;
    }
  }

  bool done() const override { return index_ >= parts_.size(); }

  void stop() override {
    if (currentStarted_ && index_ < parts_.size()) parts_[index_]->stop();
    currentStarted_ = false;
    Action::stop();
  }

  float duration() const override {
    float sum = 0;
    for (const RefPtr<Action>& a : parts_) sum += a->duration();
    return sum;
  }

  Action* clone() const override { return makeRef<Sequence>(cloneParts()); }

 private:
  uint32_t index_ = 0;
  float given_ = 0;
  bool currentStarted_ = false;
};

class Together : public Composite {
 public:
  explicit Together(std::vector<Action*> parts) : Composite(std::move(parts)) {}

  void start(Node* target) override {
    Action::start(target);
    finished_.assign(parts_.size(), false);
    for (const RefPtr<Action>& a : parts_) a->start(target);
  }

  void step(float dt) override {
    for (size_t i = 0; i < parts_.size() && target_; ++i) {
      if (finished_[i]) continue;
      parts_[i]->step(dt);
      if (!target_) return;
      if (parts_[i]->done()) {
        parts_[i]->stop();
        finished_[i] = true;
      }
    }
  }

  bool done() const override {
    return std::all_of(finished_.begin(), finished_.end(), [](bool f) { return f; });
  }

  void stop() override {
    for (size_t i = 0; i < parts_.size(); ++i)
      if (i < finished_.size() && !finished_[i]) parts_[i]->stop();
    finished_.assign(parts_.size(), true);
    Action::stop();
  }

  float duration() const override {
    float longest = 0;
    for (const RefPtr<Action>& a : parts_) longest = std::max(longest, a->duration());
    return longest;
  }

  Action* clone() const override { return makeRef<Together>(cloneParts()); }

 private:
  std::vector<bool> finished_;
};

// Runs its inner action `times` times; times < 0 repeats for ever.
class Repeat : public Composite {
 public:
  Repeat(Action* inner, int times) : Composite({inner}), times_(times) {}

  void start(Node* target) override {
    Action::start(target);
    count_ = 0;
    given_ = 0;
    if (!parts_.empty() && !finishedAll()) parts_[0]->start(target);
  }

  void step(float dt) override {
    if (parts_.empty()) return;
    Action* inner = parts_[0].get();
    float left = dt;
    while (target_ && !finishedAll()) {
      inner->step(left);
      if (!target_) return;
      given_ += left;
      if (!inner->done()) return;
      inner->stop();
      ++count_;
      left = std::max(0.0f, given_ - inner->duration());
      given_ = 0;
      if (finishedAll()) return;
      inner->start(target_);
      // An instant inner action runs once per frame when it repeats for ever.
      if (times_ < 0 && inner->duration() <= 0) return;
    }
  }

  bool done() const override { return parts_.empty() || finishedAll(); }

  void stop() override {
    if (!parts_.empty() && !finishedAll()) parts_[0]->stop();
    Action::stop();
  }

  float duration() const override {
    if (parts_.empty() || times_ <= 0) return 0;
    return parts_[0]->duration() * static_cast<float>(times_);
  }

  Action* clone() const override {
    if (parts_.empty()) return makeRef<Repeat>(nullptr, times_);
    return makeRef<Repeat>(parts_[0]->clone(), times_);
  }

 private:
  bool finishedAll() const { return times_ >= 0 && count_ >= times_; }

  int times_;
  int count_ = 0;
  float given_ = 0;
};

}  // namespace

namespace act {

Action* sequence(std::vector<Action*> steps) { return makeRef<Sequence>(std::move(steps)); }
Action* together(std::vector<Action*> parts) { return makeRef<Together>(std::move(parts)); }
Action* repeat(Action* inner, int times) { return makeRef<Repeat>(inner, std::max(0, times)); }
Action* forever(Action* inner) { return makeRef<Repeat>(inner, -1); }

}  // namespace act
}  // namespace engine

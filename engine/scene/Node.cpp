#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/action/Action.h"
#include "engine/base/PendingWork.h"

namespace engine {

namespace {

// Nodes whose timers and actions are being stepped right now. While a node is
// in here its lists only grow or get marked; they are compacted afterwards.
std::vector<const Node*>& steppingNodes() {
  static std::vector<const Node*> nodes;
  return nodes;
}

bool isStepping(const Node* n) {
  const auto& s = steppingNodes();
  return std::find(s.begin(), s.end(), n) != s.end();
}

uint8_t mulOpacity(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

}  // namespace

// The slot exists from the start, so a handle to a live node may be taken on
// any thread (a post from a worker) without racing its lazy creation.
Node::Node() { takeLiveSlot(); }

Node* Node::create() { return makeNode<Node>(); }

const std::string& Node::noName() {
  static const std::string none;
  return none;
}

void Node::setName(std::string n) {
  if (n.empty())
    name_.reset();
  else if (name_)
    *name_ = std::move(n);
  else
    name_ = std::make_unique<std::string>(std::move(n));
}

Node::~Node() {
  for (Node* c : children_) {
    c->parent_ = nullptr;
    c->release();
  }
  for (Action* a : actions_) {
    if (!a) continue;
    a->stop();
    a->release();
  }
}

// --- transform ---------------------------------------------------------

Affine Node::localTransform() const {
  Vec2 anchorPx{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  Vec2 at = ignoreAnchor_ ? position_ + anchorPx : position_;
  // Most nodes do not turn: the product of moving, scaling and moving back
  // by the anchor, written out (the same sums the products make).
  if (rotation_ == 0) return {scaleX_, 0, 0, scaleY_, scaleX_ * -anchorPx.x + at.x, scaleY_ * -anchorPx.y + at.y};
  Affine m = Affine::translation(at.x, at.y);
  if (rotation_ != 0) m = m * Affine::rotation(rotation_);
  if (scaleX_ != 1 || scaleY_ != 1) m = m * Affine::scaling(scaleX_, scaleY_);
  if (anchorPx.x != 0 || anchorPx.y != 0) m = m * Affine::translation(-anchorPx.x, -anchorPx.y);
  return m;
}

Affine Node::worldTransform() const {
  Affine m = localTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Vec2 Node::toWorld(Vec2 local) const { return worldTransform().apply(local); }

Vec2 Node::toLocal(Vec2 world) const { return worldTransform().inverse().apply(world); }

Rect Node::boundingBox() const {
  return localTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
  return worldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

uint8_t Node::displayedOpacity() const {
  if (parent_ && parent_->cascadeOpacity_) return mulOpacity(opacity_, parent_->displayedOpacity());
  return opacity_;
}

// --- order and children ----------------------------------------------------

void Node::setZ(int z) {
  if (z == z_) return;
  z_ = z;
  if (parent_) {
    // Goes after its new equals, as if it had just arrived.
    arrival_ = parent_->nextArrival_++;
    parent_->childrenDirty_ = true;
  }
}

void Node::sortChildren() {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

const std::vector<Node*>& Node::children() {
  sortChildren();
  return children_;
}

void Node::add(Node* child) {
  if (child) add(child, child->z_, child->tag_);
}

void Node::add(Node* child, int z) {
  if (child) add(child, z, child->tag_);
}

void Node::add(Node* child, int z, int tag) {
  if (!child || child == this || child->parent_) return;
  child->retain();
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  child->arrival_ = nextArrival_++;
  // Appending keeps the order unless the newcomer sorts before the last one.
  if (!children_.empty() && !childrenDirty_ && children_.back()->z_ > z) childrenDirty_ = true;
  children_.push_back(child);
  if (running_) child->enterTree();
}

void Node::detachChild(Node* child, bool cleanup) {
  if (child->running_) child->exitTree();
  // A hook may have moved the child elsewhere already.
  if (child->parent_ != this) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  if (cleanup) child->cleanup();
  // The child's hooks may have changed the list; look again.
  it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  // The parent's reference goes to the release pool, so a node removed from
  // inside its own callback lives until the frame ends.
  child->autorelease();
}

void Node::remove(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  detachChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->remove(this, cleanup);
}

void Node::removeByTag(int tag, bool cleanup) {
  if (Node* c = childByTag(tag)) remove(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> old = children_;
  for (Node* c : old) c->retain();
  for (auto it = old.rbegin(); it != old.rend(); ++it) remove(*it, cleanup);
  for (Node* c : old) c->release();
}

Node* Node::childByTag(int tag) const {
  Node* best = nullptr;
  for (Node* c : children_)
    if (c->tag_ == tag && (!best || c->arrival_ < best->arrival_)) best = c;
  return best;
}

Node* Node::childByName(const std::string& n) const {
  Node* best = nullptr;
  for (Node* c : children_)
    if (c->name() == n && (!best || c->arrival_ < best->arrival_)) best = c;
  return best;
}

// --- lifecycle -------------------------------------------------------------

namespace {

// A retained snapshot, so hooks may add or remove children while we walk.
// Walks nest, so the snapshots share one stack instead of a list each; it
// may move while a nested walk grows it, hence the indices.
class ChildSnapshot {
 public:
  explicit ChildSnapshot(const std::vector<Node*>& c) : begin_(stack().size()) {
    std::vector<Node*>& s = stack();
    s.insert(s.end(), c.begin(), c.end());
    end_ = s.size();
    for (size_t i = begin_; i < end_; ++i) s[i]->retain();
  }
  ~ChildSnapshot() {
    // A release may end a node whose own teardown walks; it stacks above us.
    for (size_t i = begin_; i < end_; ++i) stack()[i]->release();
    stack().resize(begin_);
  }
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;
  size_t size() const { return end_ - begin_; }
  Node* operator[](size_t i) const { return stack()[begin_ + i]; }

 private:
  // Never destroyed: a scene held by a static may still be torn down late.
  static std::vector<Node*>& stack() {
    static auto* nodes = new std::vector<Node*>;
    return *nodes;
  }
  size_t begin_;
  size_t end_;
};

}  // namespace

void Node::onEnter() {
  running_ = true;
  sortChildren();
  if (children_.empty()) return;  // most nodes are leaves
  ChildSnapshot snap(children_);
  for (size_t i = 0; i < snap.size(); ++i) {
    Node* c = snap[i];
    if (c->parent_ == this && !c->running_) c->onEnter();
  }
}

void Node::onEnterDone() {
  if (children_.empty()) return;
  ChildSnapshot snap(children_);
  for (size_t i = 0; i < snap.size(); ++i) {
    Node* c = snap[i];
    if (c->parent_ == this && c->running_) c->onEnterDone();
  }
}

void Node::onExit() {
  if (!children_.empty()) {
    ChildSnapshot snap(children_);
    for (size_t i = 0; i < snap.size(); ++i) {
      Node* c = snap[i];
      if (c->parent_ == this && c->running_) c->onExit();
    }
  }
  running_ = false;
}

void Node::enterTree() {
  retain();
  onEnter();
  if (running_) onEnterDone();
  release();
}

void Node::exitTree() {
  retain();
  onExit();
  release();
}

void Node::cleanup() {
  retain();
  stopAllActions();
  unscheduleAll();
  // Requests made on its behalf go with its timers (owners are keyed as Ref).
  PendingWork::cancelFor(static_cast<const Ref*>(this));
  {
    ChildSnapshot snap(children_);
    for (size_t i = 0; i < snap.size(); ++i) {
      Node* c = snap[i];
      if (c->parent_ == this) c->cleanup();
    }
  }
  release();
}

// --- timers ----------------------------------------------------------------

uint32_t Node::timerKey(const std::string& name, bool add) {
  // Kept for the whole run: nodes may still unschedule while statics end.
  static auto* numbers = new std::unordered_map<std::string, uint32_t>;
  auto it = numbers->find(name);
  if (it != numbers->end()) return it->second;
  if (!add) return 0;
  const uint32_t next = static_cast<uint32_t>(numbers->size()) + 1;
  numbers->emplace(name, next);
  return next;
}

void Node::schedule(const std::string& name, TimerFn fn, float interval) {
  if (!fn) return;
  const uint32_t key = timerKey(name, true);
  interval = std::max(0.0f, interval);
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].dead || timers_[i].key != key) continue;
    if (isStepping(this)) {
      // The old one may be running right now; retire it, add a fresh one.
      timers_[i].dead = true;
      break;
    }
    TimerFn old = std::move(timers_[i].fn);
    timers_[i].fn = std::move(fn);
    timers_[i].interval = interval;
    timers_[i].elapsed = 0;
    return;  // `old` dies here, after the list is consistent
  }
  timers_.push_back(Timer{std::move(fn), interval, 0, key, false});
}

void Node::unschedule(const std::string& name) {
  const uint32_t key = timerKey(name, false);
  if (!key) return;
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].dead || timers_[i].key != key) continue;
    timers_[i].dead = true;
    if (!isStepping(this)) {
      Timer gone = std::move(timers_[i]);
      timers_.erase(timers_.begin() + static_cast<long>(i));
      return;  // `gone` may hold the last reference to this node
    }
    return;
  }
}

void Node::unscheduleAll() {
  if (isStepping(this)) {
    for (Timer& t : timers_) t.dead = true;
    return;
  }
  std::vector<Timer> gone;
  gone.swap(timers_);
}

bool Node::isScheduled(const std::string& name) const {
  const uint32_t key = timerKey(name, false);
  if (!key) return false;
  for (const Timer& t : timers_)
    if (!t.dead && t.key == key) return true;
  return false;
}

// --- actions ---------------------------------------------------------------

Action* Node::run(Action* action) {
  if (!action) return nullptr;
  action->retain();
  actions_.push_back(action);
  action->start(this);
  return action;
}

void Node::stopAction(Action* action) {
  if (!action) return;
  auto it = std::find(actions_.begin(), actions_.end(), action);
  if (it == actions_.end()) return;
  if (isStepping(this))
    *it = nullptr;
  else
    actions_.erase(it);
  action->stop();
  action->release();
}

void Node::stopActionsByTag(int tag) {
  std::vector<Action*> stopped;
  for (Action*& a : actions_) {
    if (a && a->tag() == tag) {
      stopped.push_back(a);
      a = nullptr;
    }
  }
  if (!isStepping(this)) actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
  // Releasing may end this node (an action's callback held it): touch no members after.
  for (Action* a : stopped) {
    a->stop();
    a->release();
  }
}

void Node::stopAllActions() {
  std::vector<Action*> stopped;
  for (Action*& a : actions_) {
    if (a) stopped.push_back(a);
    a = nullptr;
  }
  if (!isStepping(this)) actions_.clear();
  for (Action* a : stopped) {
    a->stop();
    a->release();
  }
}

size_t Node::actionCount() const {
  return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(), [](Action* a) { return a != nullptr; }));
}

Action* Node::actionByTag(int tag) const {
  for (Action* a : actions_)
    if (a && a->tag() == tag) return a;
  return nullptr;
}

float Node::secondsUntilBusy() const {
  for (const Action* a : actions_)
    if (a) return 0;
  float soonest = std::numeric_limits<float>::infinity();
  for (const Timer& t : timers_) {
    if (t.dead) continue;
    soonest = std::min(soonest, std::max(0.0f, t.interval - t.elapsed));
  }
  return soonest;
}

void Node::gatherIdleTime(float seconds) {
  for (Timer& t : timers_)
    if (!t.dead) t.elapsed = std::min(t.elapsed + seconds, std::max(t.elapsed, t.interval));
}

void Node::pause() {
  paused_ = true;
}

void Node::resume() {
  paused_ = false;
}

void Node::stepTimersAndActions(float dt) {
  if (timers_.empty() && actions_.empty()) return;
  retain();
  steppingNodes().push_back(this);

  // Timers and actions added during this step start next frame.
  const size_t timerCount = timers_.size();
  for (size_t i = 0; i < timerCount && !paused_; ++i) {
    if (timers_[i].dead) continue;
    timers_[i].elapsed += dt;
    if (timers_[i].elapsed < timers_[i].interval) continue;
    float since = timers_[i].elapsed;
    timers_[i].elapsed = 0;
    // The callback may grow the list (moving its entries) or retire itself.
    TimerFn fn = std::move(timers_[i].fn);
    fn(since);
    if (!timers_[i].dead) timers_[i].fn = std::move(fn);
  }

  const size_t actionCountNow = actions_.size();
  for (size_t i = 0; i < actionCountNow && !paused_; ++i) {
    Action* a = actions_[i];
    if (!a) continue;
    a->retain();  // survives being stopped from its own callback
    a->step(dt);
    if (actions_[i] == a && a->done()) {
      actions_[i] = nullptr;
      a->stop();
      a->release();
    }
    a->release();
  }

  steppingNodes().pop_back();
  if (!isStepping(this)) {
    std::vector<Timer> gone;
    for (size_t i = 0; i < timers_.size();) {
      if (timers_[i].dead) {
        gone.push_back(std::move(timers_[i]));
        timers_.erase(timers_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
    release();  // may end this node; `gone` touches nothing of it
    return;
  }
  release();
}

// --- input -----------------------------------------------------------------

void Node::setTouchEnabled(bool on, bool swallow) {
  touchEnabled_ = on;
  swallowTouches_ = swallow;
}

// --- drawing ---------------------------------------------------------------

void Node::visit(Canvas& canvas, const Affine& parentWorld, uint8_t parentOpacity) {
  if (!visible_) return;
  sortChildren();
  const Affine world = parentWorld * localTransform();
  const uint8_t shown = mulOpacity(opacity_, parentOpacity);
  const uint8_t passed = cascadeOpacity_ ? shown : 255;
  const size_t n = children_.size();
  size_t i = 0;
  for (; i < n && children_[i]->z_ < 0; ++i) {
    children_[i]->visit(canvas, world, passed);
  }
  draw(canvas, world, shown);
  for (; i < n; ++i) {
    children_[i]->visit(canvas, world, passed);
  }
}

}  // namespace engine

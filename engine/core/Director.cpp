#include "engine/core/Director.h"

#include "engine/core/Application.h"
#include "engine/render/Backend.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/text/TextField.h"

namespace engine {

namespace {

constexpr Size kDefaultWindow{800, 480};
constexpr float kDefaultFrameInterval = 1.0f / 60.0f;
constexpr size_t kLookAhead = 4;
// How many nodes ahead the step walk asks for a node, its lists, its first
// action, that action's part and the part's own part.
constexpr size_t kAheadNode = 20;
constexpr size_t kAheadLists = 14;
constexpr size_t kAheadAction = 9;
constexpr size_t kAheadPart = 5;
constexpr size_t kAheadInner = 2;

// Pre-order walk in drawing order, retaining every node it collects.
template <class Pred>
void collectRetained(Node* node, Pred wanted, std::vector<Node*>& out) {
  if (wanted(node)) {
    node->retain();
    out.push_back(node);
  }
  const std::vector<Node*>& children = node->children();
  for (size_t i = 0; i < kLookAhead && i < children.size(); ++i) Node::prefetch(children[i]);
  for (size_t i = 0; i < children.size(); ++i) {
    if (i + kLookAhead < children.size()) Node::prefetch(children[i + kLookAhead]);
    collectRetained(children[i], wanted, out);
  }
}

// The same walk for the nodes a frame steps, without holding them: the list
// is thrown away whenever the tree changes.
void collectPlain(Node* node, std::vector<Node*>& out) {
  if (node->running() && !node->paused()) out.push_back(node);
  const std::vector<Node*>& children = node->children();
  for (size_t i = 0; i < kLookAhead && i < children.size(); ++i) Node::prefetch(children[i]);
  for (size_t i = 0; i < children.size(); ++i) {
    if (i + kLookAhead < children.size()) Node::prefetch(children[i + kLookAhead]);
    collectPlain(children[i], out);
  }
}

void releaseAll(std::vector<Node*>& nodes) {
  for (Node* n : nodes) n->release();
  nodes.clear();
}

}  // namespace

Director& Director::get() {
  static Director director;
  return director;
}

void Director::setBackend(std::unique_ptr<Backend> backend) {
  // Textures belong to the backend that made them.
  TextureCache::get().clear();
  SpriteFrameCache::get().clear();
  ReleasePool::get().drain();
  canvas_.reset();
  backend_ = std::move(backend);
  if (backend_) canvas_ = std::make_unique<Canvas>(backend_.get());
}

Size Director::windowSize() const { return backend_ ? backend_->pixelSize() : kDefaultWindow; }

void Director::runScene(Scene* scene) {
  if (!scene) return;
  if (running_ || pending_) {
    replaceScene(scene);
    return;
  }
  running_ = scene;
  running_->enterTree();
}

void Director::replaceScene(Scene* scene) {
  if (!scene || scene == pending_.get()) return;
  if (scene == running_.get()) {
    // Staying on the shown scene: keep it as it is, forget any other request.
    pending_.reset();
    return;
  }
  pending_ = scene;
}

void Director::stepFrame(float dt) {
  switchScene();
  MainThreadQueue::get().drain();
  deliverInput();
  if (!paused_) {
    stepNodes(dt);
    time_ += dt;
    ++frames_;
  }
  // A paused game still shows its last state (a window must be presented).
  drawFrame();
  ReleasePool::get().drain();
}

void Director::switchScene() {
  if (!pending_) return;
  RefPtr<Scene> old = std::move(running_);
  RefPtr<Scene> next = std::move(pending_);
  if (old) {
    old->exitTree();
    // Nothing of a scene that left should keep ticking if someone holds it.
    old->cleanup();
    // Like a removed node, the old scene lasts until the frame ends.
    old->retain();
    old->autorelease();
  }
  touches_.prune();
  running_ = std::move(next);
  running_->enterTree();
}

void Director::push(InputEvent e) { input_.push_back(std::move(e)); }

void Director::keyReleased(int code) {
  push({InputEvent::Kind::KeyReleased, {}, code, {}});
}

void Director::deliverInput() {
  touches_.prune();
  // What handlers queue now waits for the next frame.
  std::deque<InputEvent> events;
  events.swap(input_);
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::TouchBegan:
        if (running_) touches_.began(running_.get(), e.point);
        break;
      case InputEvent::Kind::TouchMoved:
        touches_.moved(e.point);
        break;
      case InputEvent::Kind::TouchEnded:
        touches_.ended(e.point);
        break;
      case InputEvent::Kind::TouchCancelled:
        touches_.cancelled();
        break;
      case InputEvent::Kind::KeyReleased:
        if (running_) deliverKey(running_.get(), e.key);
        break;
      case InputEvent::Kind::Text:
        if (textTarget_) textTarget_->insertText(e.text);
        break;
      case InputEvent::Kind::Background:
        if (app_) app_->enteredBackground();
        break;
      case InputEvent::Kind::Foreground:
        if (app_) app_->willEnterForeground();
        break;
      case InputEvent::Kind::Quit:
        ending_ = true;
        break;
    }
  }
}

void Director::deliverKey(Node* root, int code) {
  std::vector<Node*> nodes;
  collectRetained(root, [](Node* n) { return n->keysEnabled() && n->running(); }, nodes);
  // A handler may remove later nodes or switch their keys off.
  for (Node* n : nodes)
    if (n->running() && n->keysEnabled()) n->onKeyReleased(code);
  releaseAll(nodes);
}

void Director::stepNodes(float dt) {
  if (!running_) return;
  std::vector<Node*>& nodes = stepList_;
  if (!stepListValid_ || stepRoot_ != running_.get() || stepListAt_ != Node::treeChanges()) {
    nodes.clear();
    collectPlain(running_.get(), nodes);
    stepRoot_ = running_.get();
    stepListAt_ = Node::treeChanges();
    stepListValid_ = true;
  }
  // A node that leaves during a callback lives on in the release pool until
  // the frame ends; one that dies outright takes itself out of the list.
  Node::StepGuard guard(nodes);
  const size_t count = nodes.size();
  for (size_t i = 0; i < count; ++i) {
    // Ask for a node some turns ahead, and for its timers and actions once
    // it is near: a big tree does not fit the cache.
    // Each hop reads what the one before asked for; a few nodes apart, so
    // that it has arrived.
    if (i + kAheadNode < count && nodes[i + kAheadNode]) Node::prefetch(nodes[i + kAheadNode]);
    if (i + kAheadLists < count && nodes[i + kAheadLists]) nodes[i + kAheadLists]->prefetchLists();
    if (i + kAheadAction < count && nodes[i + kAheadAction]) nodes[i + kAheadAction]->prefetchFirstAction();
    if (i + kAheadPart < count && nodes[i + kAheadPart]) nodes[i + kAheadPart]->prefetchFirstActionPart(0);
    if (i + kAheadInner < count && nodes[i + kAheadInner]) nodes[i + kAheadInner]->prefetchFirstActionPart(1);
    Node* n = nodes[i];
    if (n && n->running() && !n->paused()) n->stepTimersAndActions(dt);
  }
  if (guard.lostAny()) stepListValid_ = false;
}

void Director::drawFrame() {
  if (!backend_ || !canvas_) return;
  backend_->beginFrame(clear_);
  canvas_->resetStats();
  if (running_) running_->visit(*canvas_, Affine::identity(), 255);
  canvas_->flush();
  backend_->endFrame();
}

void Director::shutdown() {
  pending_.reset();
  stepList_.clear();
  stepListValid_ = false;
  stepRoot_ = nullptr;
  if (running_) {
    RefPtr<Scene> old = std::move(running_);
    old->exitTree();
    old->cleanup();
  }
  touches_.cancelled();
  input_.clear();
  textTarget_ = nullptr;
  app_ = nullptr;
  ReleasePool::get().drain();
  TextureCache::get().clear();
  SpriteFrameCache::get().clear();
  ReleasePool::get().drain();
  canvas_.reset();
  backend_.reset();
  paused_ = false;
  ending_ = false;
  time_ = 0;
  frames_ = 0;
  frameInterval_ = kDefaultFrameInterval;
  clear_ = Color4{0, 0, 0, 255};
}

void Director::dropScene() {
  pending_.reset();
  stepList_.clear();
  stepListValid_ = false;
  stepRoot_ = nullptr;
  if (running_) {
    RefPtr<Scene> old = std::move(running_);
    old->exitTree();
    old->cleanup();
  }
  touches_.cancelled();
  input_.clear();
  textTarget_ = nullptr;
  // Textures and frames of the old size's artwork set go with it.
  ReleasePool::get().drain();
  TextureCache::get().clear();
  SpriteFrameCache::get().clear();
  ReleasePool::get().drain();
}

}  // namespace engine

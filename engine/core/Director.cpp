#include "engine/core/Director.h"

#include <algorithm>
#include <limits>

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
// Pre-order walk in drawing order, retaining every node it collects.
template <class Pred>
void collectRetained(Node* node, Pred wanted, std::vector<Node*>& out) {
  if (wanted(node)) {
    node->retain();
    out.push_back(node);
  }
  for (Node* child : node->children()) collectRetained(child, wanted, out);
}

// The soonest time, over the subtree's stepping nodes, until one has work.
double secondsUntilBusy(Node* node) {
  double soonest = std::numeric_limits<double>::infinity();
  if (node->running() && !node->paused()) soonest = node->secondsUntilBusy();
  for (Node* child : node->children()) {
    if (soonest <= 0) break;
    soonest = std::min(soonest, secondsUntilBusy(child));
  }
  return soonest;
}

void gatherIdleTime(Node* node, float seconds) {
  if (node->running() && !node->paused()) node->gatherIdleTime(seconds);
  for (Node* child : node->children()) gatherIdleTime(child, seconds);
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
  redraw_ = true;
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
  redraw_ = true;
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
  if (input_.empty()) return;  // most frames: no queue to set aside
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
  // Held for the frame: a callback may remove or end any of them, or give
  // work to one that had none. The list's room is kept from frame to frame.
  std::vector<Node*> nodes = std::move(stepping_);
  collectRetained(running_.get(), [](Node* n) { return n->running() && !n->paused(); }, nodes);
  for (Node* n : nodes)
    if (n->running() && !n->paused() && n->hasTimersOrActions()) n->stepTimersAndActions(dt);
  releaseAll(nodes);
  stepping_ = std::move(nodes);
}

void Director::passIdleTime(double seconds) {
  if (paused_ || !running_ || !(seconds > 0)) return;
  gatherIdleTime(running_.get(), static_cast<float>(seconds));
}

double Director::secondsUntilFrameWanted() const {
  if (redraw_ || pending_ || !input_.empty() || MainThreadQueue::get().pending() > 0) return 0;
  if (paused_ || !running_) return std::numeric_limits<double>::infinity();
  return secondsUntilBusy(running_.get());
}

void Director::drawFrame() {
  if (!backend_ || !canvas_) return;
  backend_->beginFrame(clear_);
  canvas_->resetStats();
  if (running_) running_->visit(*canvas_, Affine::identity(), 255);
  canvas_->flush();
  backend_->endFrame();
  redraw_ = false;
}

void Director::shutdown() {
  dropScene();
  app_ = nullptr;
  canvas_.reset();
  backend_.reset();
  paused_ = false;
  ending_ = false;
  time_ = 0;
  frames_ = 0;
  redraw_ = true;
  frameInterval_ = kDefaultFrameInterval;
  clear_ = Color4{0, 0, 0, 255};
}

void Director::dropScene() {
  pending_.reset();
  redraw_ = true;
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

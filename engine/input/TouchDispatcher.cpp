#include "engine/input/TouchDispatcher.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Touch-enabled nodes in drawing order: negative-z children, the node, then
// the other children. Hidden or detached subtrees take no touches.
void collectTouchNodes(Node* node, std::vector<RefPtr<Node>>& out) {
  if (!node->visible() || !node->running()) return;
  const std::vector<Node*> kids = node->children();  // a copy: handlers may reorder later
  size_t i = 0;
  for (; i < kids.size() && kids[i]->z() < 0; ++i) collectTouchNodes(kids[i], out);
  if (node->touchEnabled()) out.emplace_back(node);
  for (; i < kids.size(); ++i) collectTouchNodes(kids[i], out);
}

}  // namespace

void TouchDispatcher::began(Node* root, Vec2 p) {
  prune();
  if (active() || !root) return;  // one touch at a time
  touch_ = Touch{p, p, p};
  std::vector<RefPtr<Node>> candidates;
  collectTouchNodes(root, candidates);
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    Node* node = it->get();
    // An earlier handler may have removed it or turned its touches off.
    if (!node->running() || !node->touchEnabled()) continue;
    if (!node->onTouchBegan(touch_)) continue;
    owners_.push_back(*it);
    if (node->swallowsTouches()) break;
  }
}

void TouchDispatcher::moved(Vec2 p) {
  if (!active()) return;
  touch_.previous = touch_.location;
  touch_.location = p;
  prune();
  const std::vector<RefPtr<Node>> owners = owners_;  // handlers may end the touch
  for (const RefPtr<Node>& owner : owners)
    if (owner->running()) owner->onTouchMoved(touch_);
}

void TouchDispatcher::ended(Vec2 p) {
  if (!active()) return;
  touch_.previous = touch_.location;
  touch_.location = p;
  const std::vector<RefPtr<Node>> owners = std::move(owners_);
  owners_.clear();
  for (const RefPtr<Node>& owner : owners) {
    if (owner->running())
      owner->onTouchEnded(touch_);
    else
      owner->onTouchCancelled(touch_);
  }
}

void TouchDispatcher::cancelled() {
  if (!active()) return;
  const std::vector<RefPtr<Node>> owners = std::move(owners_);
  owners_.clear();
  for (const RefPtr<Node>& owner : owners) owner->onTouchCancelled(touch_);
}

void TouchDispatcher::prune() {
  if (owners_.empty()) return;
  std::vector<RefPtr<Node>> gone;
  std::vector<RefPtr<Node>> kept;
  for (RefPtr<Node>& owner : owners_) (owner->running() ? kept : gone).push_back(std::move(owner));
  owners_ = std::move(kept);
  // Still alive here (we hold them), so telling them is safe.
  for (const RefPtr<Node>& owner : gone) owner->onTouchCancelled(touch_);
}

}  // namespace engine

/*
 * Turns a touch into at most one item activation. The menu claims a touch that begins on a usable
 * item, moves the selection as the finger slides, and activates whichever item lies under the
 * release point. Items hold the enabled and selected flags and the callback, and the sprite and
 * label kinds change their look when those flags change. Since handlers may remove nodes, the menu
 * holds references to itself and its selected item while it calls them.
 */
#include "engine/input/Menu.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"

namespace engine {

// --- MenuItem ---------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
  return makeNode<MenuItem>(&MenuItem::initWithCallback, std::move(callback));
}

bool MenuItem::initWithCallback(Callback callback) {
  if (!init()) return false;
  setAnchor({0.5f, 0.5f});
  callback_ = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may remove this item (or its whole scene): keep both alive.
  RefPtr<MenuItem> keep(this);
  // Runs a copy, because the callback may call setCallback() on this item and so replace the
  // function while it is still executing.
  Callback callback = callback_;
  callback(this);
}

bool MenuItem::hitTest(Vec2 windowPoint) const {
  // Testing in the item's own space lets a plain rectangle at the origin serve for a moved, scaled
  // or rotated item.
  const Vec2 local = toLocal(windowPoint);
  const Size size = contentSize();
  return Rect(0, 0, size.width, size.height).contains(local);
}

// --- MenuItemSprite -----------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normalNode, Node* selectedNode, Node* disabledNode,
                                       Callback callback) {
  return makeNode<MenuItemSprite>(&MenuItemSprite::initWithNodes, normalNode, selectedNode, disabledNode,
                                  std::move(callback));
}

bool MenuItemSprite::initWithNodes(Node* normalNode, Node* selectedNode, Node* disabledNode,
                                   Callback callback) {
  if (!normalNode || !initWithCallback(std::move(callback))) return false;
  setNormalNode(normalNode);
  setSelectedNode(selectedNode);
  setDisabledNode(disabledNode);
  return true;
}

void MenuItemSprite::replaceNode(Node*& slot, Node* node) {
  // Setting the same node again must not remove it, as the parent's reference may be the last one.
  if (slot == node) return;
  if (slot) remove(slot);
  slot = node;
  if (node) {
    node->setAnchor({0, 0});
    node->setPosition(0, 0);
    add(node);
  }
  // A new node arrives with its own visibility, so it must be hidden here unless its state is the
  // current one.
  showCurrent();
}

void MenuItemSprite::setNormalNode(Node* node) {
  replaceNode(normal_, node);
  // The hit area is the content size, so it has to follow a new normal node. The other two nodes
  // do not affect it.
  if (normal_) setContentSize(normal_->contentSize());
}

void MenuItemSprite::setSelectedNode(Node* node) { replaceNode(selectedNode_, node); }
void MenuItemSprite::setDisabledNode(Node* node) { replaceNode(disabled_, node); }

void MenuItemSprite::showCurrent() {
  Node* shown = normal_;
  // Disabled wins over selected, and a state without a node of its own falls back to the normal
  // one.
  if (!enabled() && disabled_)
    shown = disabled_;
  else if (enabled() && isSelected() && selectedNode_)
    shown = selectedNode_;
  for (Node* n : {normal_, selectedNode_, disabled_})
    if (n) n->setVisible(n == shown);
}

void MenuItemSprite::setEnabled(bool on) {
  // The flag must change first, because showCurrent() reads it back through enabled(). The same
  // order holds in selected() and unselected().
  MenuItem::setEnabled(on);
  showCurrent();
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  showCurrent();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  showCurrent();
}

// --- MenuItemLabel -----------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
  return makeNode<MenuItemLabel>(&MenuItemLabel::initWithNode, label, std::move(callback));
}

bool MenuItemLabel::initWithNode(Node* label, Callback callback) {
  if (!label || !initWithCallback(std::move(callback))) return false;
  label_ = label;
  enabledColor_ = label->color();
  label->setAnchor({0, 0});
  label->setPosition(0, 0);
  add(label);
  setContentSize(label->contentSize());
  return true;
}

void MenuItemLabel::setEnabled(bool on) {
  // Without this return a second disable would store the grey as the enabled colour, and the label
  // would stay dimmed after being enabled.
  if (on == enabled()) return;
  // Read at this moment rather than only at creation, so a colour given to the label while enabled
  // comes back later.
  if (!on) enabledColor_ = label_->color();
  MenuItem::setEnabled(on);
  label_->setColor(on ? enabledColor_ : Color3{126, 126, 126});
}

// --- Menu ------------------------------------------------------------------------

Menu* Menu::create() { return makeNode<Menu>(); }

bool Menu::init() {
  setIgnoresAnchor(true);
  setAnchor({0.5f, 0.5f});
  setContentSize(Director::get().windowSize());
  setTouchEnabled(true, true);
  return true;
}

void Menu::setEnabled(bool on) {
  if (!on && tracking_) onTouchCancelled(Touch{});
  enabled_ = on;
}

// A node's own flag says nothing about its parents, so a menu under a hidden ancestor is found
// only by walking up to the root.
bool Menu::shownOnScreen() const {
  for (const Node* n = this; n; n = n->parent())
    if (!n->visible()) return false;
  return true;
}

MenuItem* Menu::itemAt(Vec2 windowPoint) {
  const std::vector<Node*>& kids = children();
  // Later children are drawn on top, so the search runs backwards and the item seen uppermost wins
  // an overlap.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->visible() && item->enabled() && item->hitTest(windowPoint)) return item;
  }
  return nullptr;
}

void Menu::select(MenuItem* item) {
  if (item == selected_.get()) return;
  // Holds the old item until it has been told, since selected_ may have been its last reference.
  // selected_ already names the new item when either handler runs.
  RefPtr<MenuItem> old = selected_;
  selected_ = item;
  if (old) old->unselected();
  if (item) item->selected();
}

bool Menu::onTouchBegan(const Touch& t) {
  // Returning false leaves the touch to the nodes below. A touch that misses the items is refused
  // as well, so it is not swallowed.
  if (tracking_ || !enabled_ || !shownOnScreen()) return false;
  MenuItem* item = itemAt(t.location);
  if (!item) return false;
  RefPtr<Menu> keep(this);
  tracking_ = true;
  select(item);
  return true;
}

void Menu::onTouchMoved(const Touch& t) {
  if (!tracking_) return;
  RefPtr<Menu> keep(this);
  // Off the items this selects null, which releases the pressed look. Tracking goes on, so sliding
  // back or onto another item selects again.
  select(itemAt(t.location));
}

void Menu::onTouchEnded(const Touch& t) {
  if (!tracking_) return;
  // Activating may remove this menu or replace the scene.
  RefPtr<Menu> keep(this);
  select(itemAt(t.location));
  // The touch is closed before the callback runs. If that removes the menu, onExit() finds nothing
  // to cancel, and the item is not unselected twice.
  tracking_ = false;
  RefPtr<MenuItem> item = std::move(selected_);
  if (!item) return;
  item->unselected();
  item->activate();
}

void Menu::onTouchCancelled(const Touch& /*t*/) {
  if (!tracking_) return;
  RefPtr<Menu> keep(this);
  tracking_ = false;
  RefPtr<MenuItem> item = std::move(selected_);
  if (item) item->unselected();
}

void Menu::onExit() {
  // A menu taken away in mid-touch would otherwise keep tracking_ set and refuse new touches when
  // shown again.
  onTouchCancelled(Touch{});
  Node::onExit();
}

}  // namespace engine

#pragma once
// Menus: a swallowing touch node that presses, tracks and activates its items.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem*)>;
  static MenuItem* create(Callback callback = nullptr);
  bool initWithCallback(Callback callback);

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  bool enabled() const { return enabled_; }
  virtual void setEnabled(bool on) { enabled_ = on; }
  bool isSelected() const { return selected_; }

  // The menu calls these as a touch goes down on the item, leaves it, and is
  // released on it. Subclasses call the base versions.
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  // Runs the callback when enabled.
  virtual void activate();

  // True when the window point lies inside the content rectangle.
  bool hitTest(Vec2 windowPoint) const;

 protected:
  MenuItem() = default;
  friend struct NodeFactory;

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// An item drawn by up to three nodes: normal, pressed and disabled. The
// content size follows the normal node.
class MenuItemSprite : public MenuItem {
 public:
  // `selectedNode` and `disabledNode` may be null (the normal node stands in).
  static MenuItemSprite* create(Node* normalNode, Node* selectedNode, Node* disabledNode,
                                Callback callback = nullptr);
  bool initWithNodes(Node* normalNode, Node* selectedNode, Node* disabledNode, Callback callback);

  Node* normalNode() const { return normal_; }
  Node* selectedNode() const { return selectedNode_; }
  Node* disabledNode() const { return disabled_; }
  void setNormalNode(Node* node);
  void setSelectedNode(Node* node);
  void setDisabledNode(Node* node);

  void setEnabled(bool on) override;
  void selected() override;
  void unselected() override;

 protected:
  MenuItemSprite() = default;
  friend struct NodeFactory;

 private:
  void replaceNode(Node*& slot, Node* node);
  void showCurrent();

  Node* normal_ = nullptr;  // children of this item, not separately retained
  Node* selectedNode_ = nullptr;
  Node* disabled_ = nullptr;
};

// An item showing one node (usually a label); dimmed while disabled.
class MenuItemLabel : public MenuItem {
 public:
  static MenuItemLabel* create(Node* label, Callback callback = nullptr);
  bool initWithNode(Node* label, Callback callback);
  Node* label() const { return label_; }
  void setEnabled(bool on) override;

 protected:
  MenuItemLabel() = default;
  friend struct NodeFactory;

 private:
  Node* label_ = nullptr;  // a child of this item
  Color3 enabledColor_;
};

class Menu : public Node {
 public:
  // Window-sized, anchor ignored, at (0, 0): items are placed in its space.
  static Menu* create();
  bool init() override;

  void addItem(MenuItem* item) { add(item); }
  void addItem(MenuItem* item, int z, int tag) { add(item, z, tag); }
  bool enabled() const { return enabled_; }
  // A disabled menu ignores touches; a touch in progress is cancelled.
  void setEnabled(bool on);

  // The enabled, visible item under the window point, topmost first.
  MenuItem* itemAt(Vec2 windowPoint);
  MenuItem* selectedItem() const { return selected_.get(); }

  // Public so that an owner may forward touches directly.
  bool onTouchBegan(const Touch& t) override;
  void onTouchMoved(const Touch& t) override;
  void onTouchEnded(const Touch& t) override;
  void onTouchCancelled(const Touch& t) override;
  void onExit() override;

 protected:
  Menu() = default;
  friend struct NodeFactory;

 private:
  bool shownOnScreen() const;
  void select(MenuItem* item);

  bool enabled_ = true;
  bool tracking_ = false;
  RefPtr<MenuItem> selected_;
};

}  // namespace engine

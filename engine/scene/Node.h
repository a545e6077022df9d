#pragma once
// The scene-graph node: transform, children, timers, actions, touch and keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/ActionList.h"

namespace engine {

class Action;
class Canvas;
struct Touch;

inline constexpr int kNoTag = -1;

struct NodeFactory;

class Node : public Ref {
 public:
  static Node* create();  // autoreleased, or null
  ~Node() override;

  // Runs after construction from every `create`; false means "do not use".
  virtual bool init() { return true; }

  // --- transform -------------------------------------------------------
  Vec2 position() const { return position_; }
  // Every change of position comes through here: the other setters, move
  // actions and layout helpers alike. Nodes that react to moves override it
  // and call the base.
  virtual void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  float x() const { return position_.x; }
  float y() const { return position_.y; }
  void setX(float v) { setPosition(Vec2{v, position_.y}); }
  void setY(float v) { setPosition(Vec2{position_.x, v}); }

  // Normalised (0..1) point of the content that sits at `position`.
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 a) { anchor_ = a; }
  // When set, `position` places the content's bottom-left corner instead of
  // the anchor; scale and rotation still pivot on the anchor.
  bool ignoresAnchor() const { return ignoreAnchor_; }
  void setIgnoresAnchor(bool v) { ignoreAnchor_ = v; }

  Size contentSize() const { return contentSize_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }

  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  float scale() const { return scaleX_; }  // meaningful when uniform
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }

  float rotation() const { return rotation_; }  // degrees, clockwise
  void setRotation(float deg) { rotation_ = deg; }

  // Node space -> parent space.
  Affine localTransform() const;
  // Node space -> world (window) space, through every ancestor.
  Affine worldTransform() const;
  Vec2 toWorld(Vec2 local) const;
  Vec2 toLocal(Vec2 world) const;
  // The content rectangle mapped into the parent's space (axis-aligned).
  Rect boundingBox() const;
  // The content rectangle mapped into world space (axis-aligned).
  Rect worldBoundingBox() const;

  // --- appearance ------------------------------------------------------
  bool visible() const { return visible_; }
  virtual void setVisible(bool v) { visible_ = v; }
  uint8_t opacity() const { return opacity_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  Color3 color() const { return color_; }
  virtual void setColor(Color3 c) { color_ = c; }
  // Children multiply their opacity by this node's when set (off by default).
  bool cascadesOpacity() const { return cascadeOpacity_; }
  void setCascadesOpacity(bool v) { cascadeOpacity_ = v; }
  // Opacity after cascading from ancestors that cascade.
  uint8_t displayedOpacity() const;

  // --- identity and order ---------------------------------------------
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  const std::string& name() const { return name_ ? *name_ : noName(); }
  void setName(std::string n);
  int z() const { return z_; }
  // Changes the local z-order; the parent re-sorts before its next use.
  void setZ(int z);

  // --- children --------------------------------------------------------
  Node* parent() const { return parent_; }
  // Children in drawing order: by z, then by arrival.
  const std::vector<Node*>& children();
  size_t childCount() const { return children_.size(); }
  void add(Node* child);                 // keeps child's z and tag
  void add(Node* child, int z);
  void add(Node* child, int z, int tag);
  // `cleanup` stops the child's (and its subtree's) timers and actions.
  void remove(Node* child, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  Node* childByTag(int tag) const;  // first match in arrival order
  Node* childByName(const std::string& n) const;

  // --- lifecycle -------------------------------------------------------
  // True while the node is part of the running scene.
  bool running() const { return running_; }
  virtual void onEnter();      // entered the running scene
  virtual void onEnterDone();  // entered, and any transition is finished
  virtual void onExit();       // left the running scene
  // Stops every timer and action of this node and its subtree.
  virtual void cleanup();

  // --- timers ----------------------------------------------------------
  using TimerFn = std::function<void(float dt)>;
  // Fires at most once per frame, when `interval` seconds have gathered,
  // with the time since the last firing. Interval 0 fires every frame.
  // Scheduling an existing key replaces it.
  void schedule(const std::string& key, TimerFn fn, float interval = 0.0f);
  void unschedule(const std::string& key);
  void unscheduleAll();
  bool isScheduled(const std::string& key) const;

  // --- actions ---------------------------------------------------------
  Action* run(Action* action);  // retains; returns it
  void stopAction(Action* action);
  void stopActionsByTag(int tag);
  void stopAllActions();
  size_t actionCount() const;
  Action* actionByTag(int tag) const;

  // Pausing freezes this node's timers and actions (not its children's).
  void pause();
  void resume();
  bool paused() const { return paused_; }

  // --- input -----------------------------------------------------------
  // Touch-enabled nodes are asked in reverse drawing order; a swallowing
  // node that accepts a touch stops it there.
  void setTouchEnabled(bool on, bool swallow = true);
  bool touchEnabled() const { return touchEnabled_; }
  bool swallowsTouches() const { return swallowTouches_; }
  virtual bool onTouchBegan(const Touch& /*t*/) { return false; }
  virtual void onTouchMoved(const Touch& /*t*/) {}
  virtual void onTouchEnded(const Touch& /*t*/) {}
  virtual void onTouchCancelled(const Touch& /*t*/) {}

  // Key releases (6 back, 7 backspace) reach every key-enabled running node.
  void setKeysEnabled(bool on) { keysEnabled_ = on; }
  bool keysEnabled() const { return keysEnabled_; }
  virtual void onKeyReleased(int /*code*/) {}

  // --- drawing ---------------------------------------------------------
  // Draws children with negative z, then itself, then the rest.
  virtual void visit(Canvas& canvas, const Affine& parentWorld, uint8_t parentOpacity);
  // Draws only this node's own content; `world` maps node space to window.
  virtual void draw(Canvas& /*canvas*/, const Affine& /*world*/, uint8_t /*opacity*/) {}

  // --- engine internals (used by the director) --------------------------
  struct Timer {
    TimerFn fn;
    float interval = 0;
    float elapsed = 0;
    uint32_t key = 0;  // the name's number, see timerKey
    bool dead = false;
  };
  // Seconds until this node's timers or actions next have work: 0 with an
  // action or an every-frame timer, infinity with neither. Lets the loop
  // sleep while nothing is due.
  float secondsUntilBusy() const;
  // Whether the node has any timer or action to step.
  bool hasTimersOrActions() const { return !timers_.empty() || !actions_.empty(); }
  // Time that passed while the loop slept: the timers gather it (none fires
  // here; one that fell due fires on the next step).
  void gatherIdleTime(float seconds);
  // Advances this node's own timers and actions by dt (not the subtree).
  void stepTimersAndActions(float dt);
  // Marks the subtree as entering / leaving the running scene.
  void enterTree();
  void exitTree();

 protected:
  Node();
  friend struct NodeFactory;

 private:
  static const std::string& noName();
  // Timer names are numbered once (they are names from the code), so a
  // timer stays small; 0 for a name never scheduled when `add` is false.
  static uint32_t timerKey(const std::string& name, bool add);
  void sortChildren();
  void detachChild(Node* child, bool cleanup);

  int z_ = 0;
  std::vector<Node*> children_;
  Vec2 position_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  bool running_ = false;
  bool paused_ = false;
  bool childrenDirty_ = false;
  bool ignoreAnchor_ = false;
  bool cascadeOpacity_ = false;
  uint8_t opacity_ = 255;
  Color3 color_;
  Vec2 anchor_;
  Size contentSize_;
  std::vector<Timer> timers_;
  int tag_ = kNoTag;
  unsigned arrival_ = 0;
  ActionList actions_;
  Node* parent_ = nullptr;
  unsigned nextArrival_ = 0;
  bool touchEnabled_ = false;
  bool swallowTouches_ = true;
  bool keysEnabled_ = false;
  std::unique_ptr<std::string> name_;  // few nodes have one
};

// The one way nodes are made: `new T()`, then `init(args...)`, then
// autorelease; null when init fails. Classes with a protected constructor
// befriend NodeFactory. A class whose init step has another name passes it
// first: makeNode<ColorLayer>(&ColorLayer::initWith, colour, w, h).
struct NodeFactory {
  template <class T, class... Args>
  static T* make(Args&&... args) {
    T* n = new T();
    if (!n->init(std::forward<Args>(args)...)) {
      delete n;
      return nullptr;
    }
    n->autorelease();
    return n;
  }
  template <class T, class U, class... Params, class... Args>
  static T* makeWith(bool (U::*step)(Params...), Args&&... args) {
    T* n = new T();
    if (!(n->*step)(std::forward<Args>(args)...)) {
      delete n;
      return nullptr;
    }
    n->autorelease();
    return n;
  }
};

template <class T, class... Args>
T* makeNode(Args&&... args) {
  return NodeFactory::make<T>(std::forward<Args>(args)...);
}

template <class T, class U, class... Params, class... Args>
T* makeNode(bool (U::*step)(Params...), Args&&... args) {
  return NodeFactory::makeWith<T>(step, std::forward<Args>(args)...);
}

}  // namespace engine

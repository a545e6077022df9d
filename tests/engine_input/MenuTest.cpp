/*
 * Tests how a menu turns touches into selection and activation. Logging items write down each call
 * the menu makes on them, so the order of selecting, unselecting and calling back can be compared
 * exactly. Most tests call the menu's touch methods directly; a few go through a dispatcher to see
 * what the menu swallows and what it lets pass to nodes below. The scene is entered by hand and
 * never given to the director, so the fixture must also take it out and release it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Backend.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// An item that logs what the menu does to it.
class LoggingItem : public MenuItem {
 public:
  // Returns the item autoreleased, so it lives on only if a menu takes it before the pool drains.
  static LoggingItem* make(Log* log, std::string name, Vec2 at) {
    auto* item = new LoggingItem();
    item->log_ = log;
    // The name is read from the sender when the callback fires, so it doesn't matter that it is
    // set a line later.
    item->initWithCallback([log](MenuItem* sender) { log->push_back("callback:" + sender->name()); });
    item->setName(std::move(name));
    item->setContentSize({100, 50});
    item->setPosition(at);
    item->autorelease();
    return item;
  }
  void selected() override {
    MenuItem::selected();
    log_->push_back(name() + ":selected");
  }
  void unselected() override {
    MenuItem::unselected();
    log_->push_back(name() + ":unselected");
  }
  void activate() override {
    // Logs before the base call, because that call runs the callback, which may remove the menu
    // and this item with it.
    log_->push_back(name() + ":activate");
    MenuItem::activate();
  }

 private:
  Log* log_ = nullptr;
};

// Puts the same point in the first two fields; only the start can differ.
Touch at(Vec2 p, Vec2 start) { return Touch{p, p, start}; }

// Item "a" spans (50..150, 75..125), item "b" (250..350, 75..125).
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::get().setBackend(makeNullBackend({800, 480}));
    root = Scene::create();
    // Nothing else holds the root, so the fixture keeps its own reference until TearDown.
    root->retain();
    menu = Menu::create();
    a = LoggingItem::make(&log, "a", {100, 100});
    b = LoggingItem::make(&log, "b", {300, 100});
    menu->addItem(a);
    menu->addItem(b);
    root->add(menu);
    root->enterTree();
  }
  void TearDown() override {
    if (root->running()) root->exitTree();
    root->release();
    // Destroys what the test left in the pool while the backend is still installed.
    ReleasePool::get().drain();
    Director::get().shutdown();
  }

  Log log;
  Scene* root = nullptr;
  Menu* menu = nullptr;
  LoggingItem* a = nullptr;
  LoggingItem* b = nullptr;
  TouchDispatcher touches;
};

}  // namespace

TEST_F(MenuTest, SelectionFollowsTheFingerAndReleaseActivates) {
  const Vec2 start{100, 100};
  ASSERT_TRUE(menu->onTouchBegan(at(start, start)));
  EXPECT_TRUE(a->isSelected());
  // Straight from "a" to "b": the old item is let go before the new one is selected, so two are
  // never selected at once.
  menu->onTouchMoved(at({300, 110}, start));
  menu->onTouchMoved(at({500, 400}, start));  // off every item
  EXPECT_EQ(menu->selectedItem(), nullptr);
  // (60, 80) is inside "a" again. A finger that strayed may come back and still activate the item.
  menu->onTouchMoved(at({60, 80}, start));
  menu->onTouchEnded(at({60, 80}, start));
  // The item is unselected before it activates, so the callback already sees it in its resting
  // state.
  EXPECT_EQ(log, (Log{"a:selected", "a:unselected", "b:selected", "b:unselected", "a:selected",
                      "a:unselected", "a:activate", "callback:a"}));
  EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, ReleaseOffTheItemsOrCancelActivatesNothing) {
  const Vec2 start{100, 100};
  ASSERT_TRUE(menu->onTouchBegan(at(start, start)));
  menu->onTouchEnded(at({700, 400}, start));
  ASSERT_TRUE(menu->onTouchBegan(at({300, 100}, {300, 100})));
  // The finger is on "b" here, where a release would activate it; a cancel just drops the
  // selection.
  menu->onTouchCancelled(at({300, 100}, {300, 100}));
  EXPECT_EQ(log, (Log{"a:selected", "a:unselected", "b:selected", "b:unselected"}));
  EXPECT_EQ(menu->selectedItem(), nullptr);
  // A release that arrives without moves still lands on the item under it.
  ASSERT_TRUE(menu->onTouchBegan(at(start, start)));
  // "a" was selected at the start, but the release point decides, so the callback is for "b".
  menu->onTouchEnded(at({300, 100}, start));
  EXPECT_EQ(log.back(), "callback:b");
}

TEST_F(MenuTest, TakesOnlyTouchesOnEnabledVisibleItemsTopmostFirst) {
  EXPECT_FALSE(menu->onTouchBegan(at({200, 100}, {200, 100}))) << "between the items";
  // Spans 60 to 160 across, so (100, 100) lies in both items and the order of drawing has to
  // settle it.
  LoggingItem* over = LoggingItem::make(&log, "over", {110, 100});  // on top of "a"
  menu->addItem(over, 1, 7);
  EXPECT_EQ(menu->itemAt({100, 100}), over);
  over->setEnabled(false);
  EXPECT_EQ(menu->itemAt({100, 100}), a);
  over->setEnabled(true);
  over->setVisible(false);
  EXPECT_EQ(menu->itemAt({100, 100}), a);
  a->setEnabled(false);
  // "over" is still hidden and "a" is now disabled, so nothing at this point can take the touch.
  EXPECT_FALSE(menu->onTouchBegan(at({100, 100}, {100, 100})));
  a->setEnabled(true);

  // Each case undoes its own change, so the next one starts from a menu that would accept the
  // touch.
  struct Case { const char* name; std::function<void()> change, undo; };
  const Case cases[] = {
      {"menu disabled", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
      {"menu hidden", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
      {"parent hidden", [&] { root->setVisible(false); }, [&] { root->setVisible(true); }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_FALSE(menu->onTouchBegan(at({100, 100}, {100, 100}))) << c.name;
    c.undo();
  }
  // The same touch is accepted once all is undone, so the refusals above came from the changes and
  // not from the point.
  EXPECT_TRUE(menu->onTouchBegan(at({100, 100}, {100, 100})));
}

TEST_F(MenuTest, HitTestsInTheItemsOwnSpace) {
  Node* holder = Node::create();
  root->add(holder);
  menu->removeFromParent();
  holder->add(menu);
  holder->setPosition(200, 0);
  holder->setScale(2);
  // "a" now covers (300..500, 150..250) in the window.
  EXPECT_EQ(menu->itemAt({490, 240}), a);
  // (490, 240) maps back to (145, 120), inside "a". This point maps to (-40, 50) and misses,
  // though without the holder it would have hit.
  EXPECT_EQ(menu->itemAt({120, 100}), nullptr);
}

TEST_F(MenuTest, RoutedTouchesPassThroughWhenNoItemIsHit) {
  class Catcher : public Node {
   public:
    bool onTouchBegan(const Touch&) override { return ++began, true; }
    int began = 0;
  };
  auto* below = new Catcher();
  below->setTouchEnabled(true);
  below->autorelease();
  // The negative order puts the catcher under the menu, so it gets only what the menu declines.
  root->add(below, -1);

  touches.began(root, {700, 400});
  EXPECT_EQ(below->began, 1);
  touches.ended({700, 400});
  touches.began(root, {100, 100});  // the menu swallows this one
  // Still 1: a touch that hits an item stops at the menu.
  EXPECT_EQ(below->began, 1);
  touches.ended({100, 100});
  EXPECT_EQ(log.back(), "callback:a");
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenu) {
  a->setCallback([this](MenuItem*) {
    menu->removeFromParent();
    // Draining inside the callback lets pooled references go while the menu and the item are still
    // on the call stack. Both have to stay alive until their methods return.
    ReleasePool::get().drain();
  });
  touches.began(root, {100, 100});
  touches.ended({100, 100});
  EXPECT_EQ(root->childCount(), 0u);
  // There is no "callback:a" because the logging callback was replaced. The last entry is the one
  // written before the removal.
  EXPECT_EQ(log, (Log{"a:selected", "a:unselected", "a:activate"}));
}

TEST_F(MenuTest, LeavingTheSceneDropsTheSelection) {
  ASSERT_TRUE(menu->onTouchBegan(at({100, 100}, {100, 100})));
  // Removing the menu would drop the root's reference, and this one carries it over until it is
  // added back.
  menu->retain();
  menu->removeFromParent();
  EXPECT_FALSE(a->isSelected());
  root->add(menu);
  menu->release();
  // The touch began before the menu left, and coming back doesn't revive it: this release
  // activates nothing.
  menu->onTouchEnded(at({100, 100}, {100, 100}));
  EXPECT_EQ(log, (Log{"a:selected", "a:unselected"}));
}

TEST(MenuItemSprite, ShowsThePressedAndDisabledNodes) {
  Node* normal = Node::create();
  Node* pressed = Node::create();
  Node* disabled = Node::create();
  normal->setContentSize({40, 30});
  MenuItemSprite* item = MenuItemSprite::create(normal, pressed, disabled);
  ASSERT_NE(item, nullptr);
  // The item takes its size from the normal node, and that size is its touch area.
  EXPECT_EQ(item->contentSize(), Size(40, 30));
  auto shown = [&] {
    return std::vector<bool>{normal->visible(), pressed->visible(), disabled->visible()};
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  item->selected();
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  item->unselected();
  item->setEnabled(false);
  // Exactly one node shows at a time, and the disabled one replaces the normal one instead of
  // covering it.
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

  // Without a pressed node, the normal one stays while pressed.
  MenuItemSprite* bare = MenuItemSprite::create(Node::create(), nullptr, nullptr);
  ASSERT_NE(bare, nullptr);
  bare->selected();
  EXPECT_TRUE(bare->normalNode()->visible());
  // The pressed and disabled nodes are optional but the normal one is not; without it there is no
  // item.
  EXPECT_EQ(MenuItemSprite::create(nullptr, pressed, nullptr), nullptr);
  ReleasePool::get().drain();
}

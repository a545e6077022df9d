// Buttons, labels, digit rows, node geometry and the composite widgets.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Menu.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SpriteGroup.h"
#include "ui/SpriteNum.h"
#include "ui/SpriteUtil.h"
#include "ui/SpriteUtility.h"

using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using quorvane::ScreenSolution;
using quorvane::SpriteUtil;

// The helpers let a test compare a row with the frames it should show by pointer: the cache is
// asked for a frame by name, and the sprites in the row must hold that same object.
class WidgetTest : public UiTest {
 protected:
  static engine::SpriteFrame* frame(const char* name) {
    return engine::SpriteFrameCache::get().find(name);
  }
  // Each child is cast to Sprite unchecked, so pass only groups whose children are all sprites.
  // The result keeps the child order, which the tests below read as left to right.
  static std::vector<engine::SpriteFrame*> rowFrames(Node* group) {
    std::vector<engine::SpriteFrame*> out;
    for (Node* child : group->children()) out.push_back(static_cast<Sprite*>(child)->frame());
    return out;
  }
};

TEST_F(WidgetTest, NegativeNumberUsesMinusAndDigitFramesLeftToRight) {
  SpriteNum* n = SpriteNum::create(-15);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(rowFrames(n), (std::vector<engine::SpriteFrame*>{frame("-.psd"), frame("1.psd"), frame("5.psd")}));
  // x adds up the widths seen so far, so each child must start where the one before it ends. After
  // the loop it holds the width of the whole row, which the size check below uses.
  float x = 0;
  for (Node* child : n->children()) {
    EXPECT_EQ(child->position(), Vec2(x, 0));
    EXPECT_EQ(child->anchor(), Vec2(0, 0));
    x += child->contentSize().width;
  }
  EXPECT_EQ(n->contentSize(), Size(x, 28)) << "the tallest of the three frames";

  // setNum rebuilds the row in the same node: the three children for -15 give way to a single
  // digit, 20 wide.
  EXPECT_TRUE(n->setNum(7));
  EXPECT_EQ(n->num(), 7);
  EXPECT_EQ(n->childCount(), 1u);
  EXPECT_FLOAT_EQ(n->contentSize().width, 20) << "fewer digits, narrower row";
}

TEST_F(WidgetTest, RowsOfMixedFramesAndMissingFrames) {
  // The list of names ends with nullptr. The dot is 16 wide and the digit 20 by 28, so the row is
  // 36 wide, as tall as its tallest frame, and the second child starts at 16.
  SpriteGroup* g = SpriteGroup::create("dot.psd", "0.psd", nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->contentSize(), Size(16 + 20, 28));
  EXPECT_EQ(g->children()[1]->position(), Vec2(16, 0));

  // A list with no names is valid and gives a row of zero size. Only a name without a frame makes
  // create return null.
  SpriteGroup* empty = SpriteGroup::create(nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->contentSize(), Size(0, 0));

  EXPECT_EQ(SpriteGroup::create("0.psd", "no_such.psd", nullptr), nullptr);
  // The first name exists and the second does not, so this shows that a valid start of the list is
  // not applied before the failure is noticed.
  EXPECT_FALSE(g->change({"1.psd", "no_such.psd"}));
  EXPECT_EQ(g->childCount(), 2u) << "a failed change leaves the row as it was";

  // 15 needs both digits, so losing the frame for 5 alone is enough to make the whole number fail.
  // This comes last because it changes the cache that the rows above read.
  engine::SpriteFrameCache::get().remove("5.psd");
  EXPECT_EQ(SpriteNum::create(15), nullptr);
}

TEST_F(WidgetTest, ButtonClicksGrowsAndSettlesBackToTheFitScale) {
  ScreenSolution::ratioStdFit = 0.8f;  // makes the fit scale visible
  int clicks = 0;
  // The tag is checked when the click arrives, so it may be set after the button is created.
  Button* button = Button::create("btn_bg_circle.psd", "icon_play.psd",
                                  [&](engine::MenuItem* sender) {
                                    EXPECT_EQ(sender->tag(), 3);
                                    ++clicks;
                                  });
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->contentSize(), Size(72, 72));
  EXPECT_EQ(button->children()[0]->position(), Vec2(0, 0)) << "background at the origin";
  EXPECT_EQ(button->children()[1]->position(), Vec2(36, 36)) << "icon centred";
  button->setTag(3);
  // Same value as ratioStdFit above. The button must come back to this scale after the touch, not
  // to 1.
  button->setScale(0.8f);
  button->setPosition(200, 200);
  engine::Menu* menu = engine::Menu::create();
  menu->addItem(button);
  scene->add(menu);
  step();

  // The touch lands on the button's own position. Holding it for 60 frames lets the growth finish:
  // 1.25 times 0.8 is 1.0, and the tolerance allows for a small rest of the animation.
  director().touchBegan({200, 200});
  stepFrames(60);
  EXPECT_NEAR(button->scale(), 1.25f * 0.8f, 0.02f) << "grown while held";
  EXPECT_EQ(clicks, 0);
  // The click counts on release, not on press: clicks is still 0 just before this. The 50 frames
  // after it give the scale time to return to 0.8.
  director().touchEnded({200, 200});
  stepFrames(50);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(button->scale(), 0.8f);
  // The audio log may hold other operations, so only the played effects are counted. One full
  // press and release must give exactly one sound.
  int effects = 0;
  for (const auto& call : audio().calls())
    if (call.op == "playEffect") {
      ++effects;
      EXPECT_EQ(call.path, "sound/menu.mp3");
    }
  EXPECT_EQ(effects, 1);

  EXPECT_EQ(Button::create("no_such.psd", nullptr), nullptr);
  EXPECT_EQ(Button::create("btn_bg_circle.psd", "no_such.psd", nullptr), nullptr);
  // The cast picks the overload that takes nodes, as a plain nullptr would not tell it from the
  // one that takes frame names. Null nodes are accepted here and give a button without pictures,
  // unlike a name that has no frame.
  Button* bare = Button::create(static_cast<Node*>(nullptr), nullptr, nullptr);
  ASSERT_NE(bare, nullptr);
  bare->value(12);
  EXPECT_EQ(bare->value(), 12);
}

TEST_F(WidgetTest, LabelsFromTextsNumbersAndKeys) {
  struct Case {
    LabelBmEx* label;
    std::string text;
    float width;
    engine::TextAlign align;
  };
  // A label made without a width has width 0 and is aligned left. Numbers turn into text first, so
  // 1.5f shows six decimals. An unknown key still gives a label, with empty text, rather than
  // null.
  const Case cases[] = {
      {LabelBmEx::createText("Fox"), "Fox", 0, engine::TextAlign::Left},
      {LabelBmEx::createText("Fox", 120), "Fox", 120, engine::TextAlign::Left},
      {LabelBmEx::createText("Fox", 120, engine::TextAlign::Center), "Fox", 120,
       engine::TextAlign::Center},
      {LabelBmEx::createText(42), "42", 0, engine::TextAlign::Left},
      {LabelBmEx::createText(1.5f), "1.500000", 0, engine::TextAlign::Left},
      {LabelBmEx::createKey("cancel"), "Cancel", 0, engine::TextAlign::Left},
      {LabelBmEx::createKey("cancel", 90), "Cancel", 90, engine::TextAlign::Left},
      {LabelBmEx::createKey("cancel", 90, engine::TextAlign::Right), "Cancel", 90,
       engine::TextAlign::Right},
      {LabelBmEx::createKey("no_such_key"), "", 0, engine::TextAlign::Left},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.label, nullptr) << c.text;
    EXPECT_EQ(c.label->string(), c.text);
    EXPECT_NE(c.label->font(), nullptr);
    EXPECT_FLOAT_EQ(c.label->width(), c.width) << c.text;
    EXPECT_EQ(c.label->alignment(), c.align) << c.text;
  }
  // The width given at creation is a wrapping limit: this text does not fit in 100, so it must
  // break into more than one line.
  LabelBmEx* wrapped = LabelBmEx::createText("the quick brown fox jumps", 100);
  EXPECT_GT(wrapped->lineCount(), 1u);

  // The font is looked up under this folder, so changing it makes label creation fail with null.
  // It stays at the end because the labels above need the real folder.
  ScreenSolution::imgStd = "no_such_set/";  // no font there
  EXPECT_EQ(LabelBmEx::createText("Fox"), nullptr);
}

TEST_F(WidgetTest, ReplaceNodeCopiesThePlaceOrOnlyRemoves) {
  // The tag, anchor, position, scale and rotation all differ from a new node's usual values, and
  // the two scales from each other, so a property that is not copied or is mixed up shows in the
  // checks.
  Sprite* old = Sprite::createWithFrameName("dot.psd");
  old->setTag(9);
  old->setAnchor({0, 1});
  old->setPosition(30, 40);
  old->setScale(2, 3);
  old->setRotation(15);
  scene->add(old);
  Sprite* fresh = Sprite::createWithFrameName("0.psd");
  EXPECT_EQ(SpriteUtil::replaceNode(old, fresh), fresh);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(fresh->parent(), scene);
  EXPECT_EQ(fresh->tag(), 9);
  EXPECT_EQ(fresh->anchor(), Vec2(0, 1));
  EXPECT_EQ(fresh->position(), Vec2(30, 40));
  EXPECT_EQ(fresh->scaleX(), 2);
  EXPECT_EQ(fresh->scaleY(), 3);
  EXPECT_EQ(fresh->rotation(), 15);

  // With no replacement the old node is just taken out and null is returned. The search by tag 9
  // confirms that nothing was left in its place.
  EXPECT_EQ(SpriteUtil::replaceNode(fresh, nullptr), nullptr);
  EXPECT_EQ(fresh->parent(), nullptr);
  EXPECT_EQ(scene->childByTag(9), nullptr);
}

TEST_F(WidgetTest, ScalesSizesAndPositionsAcrossNodeSpaces) {
  // The chain is scene, layer, half, n. Seen from the layer, n's scale of 2 and its parent's 0.5
  // cancel out to 1; seen from half, only n's own 2 counts.
  engine::Layer* layer = engine::Layer::create();
  Node* half = Node::create();
  Node* n = Node::create();
  half->setScale(0.5f);
  half->setPosition(100, 50);
  n->setScale(2);
  n->setPosition(10, 10);
  n->setContentSize({30, 20});
  scene->add(layer);
  layer->add(half);
  half->add(n);
  scene->setScale(3);  // the scene itself does not count

  EXPECT_FLOAT_EQ(SpriteUtil::getScaleInNode(layer, n), 1.0f);
  EXPECT_FLOAT_EQ(SpriteUtil::getScaleInNode(half, n), 2.0f);
  EXPECT_FLOAT_EQ(SpriteUtil::getScaleInNode(layer, n, 4.0f), 4.0f);
  EXPECT_EQ(SpriteUtil::getSizeInNode(layer, n), Size(30, 20));
  EXPECT_EQ(SpriteUtil::getSizeInNode(half, n), Size(60, 40)) << "the parent sees its own scale";
  // A size passed in is used in place of n's content size of 30 by 20. The combined scale of 1
  // leaves it at 5 by 5.
  EXPECT_EQ(SpriteUtil::getSizeInNode(layer, n, {5, 5}), Size(5, 5));
  scene->setScale(1);
  EXPECT_EQ(SpriteUtil::getPosInNode(half, n), Vec2(10, 10));
  // n sits at 10, 10 inside a parent scaled by 0.5 and placed at 100, 50, which gives 100 + 5 and
  // 50 + 5.
  EXPECT_EQ(SpriteUtil::getPosInNode(layer, n), Vec2(105, 55));
  EXPECT_EQ(SpriteUtil::getPosInNode(layer, n, {2, 0}), Vec2(105 + 2, 55));

  // Moving n to another parent rewrites its position and scale to the values it had as seen from
  // there: 105, 55 and 1 instead of 10, 10 and 2.
  SpriteUtil::move2Node(n, layer);
  EXPECT_EQ(n->parent(), layer);
  EXPECT_FLOAT_EQ(n->scale(), 1.0f);
  EXPECT_EQ(n->position(), Vec2(105, 55)) << "same place on screen";

  // n is under the layer now, so it goes to half. The repeat shows that the call is not a toggle:
  // a node already under the second parent stays there.
  SpriteUtil::swap(layer, half, n);
  EXPECT_EQ(n->parent(), half);
  SpriteUtil::swap(layer, half, n);  // already there: stays
  EXPECT_EQ(n->parent(), half);

  // The opacity is written to the whole subtree, reaching n two levels down and not just the
  // direct child.
  SpriteUtil::setOpacity(layer, 90);
  EXPECT_EQ(half->opacity(), 90);
  EXPECT_EQ(n->opacity(), 90);

  Node* centred = Node::create();
  SpriteUtil::add2Center(n, centred);
  // Half of n's content size of 30 by 20. The anchor is set to the middle as well, so the middle
  // of the added node lies on that point.
  EXPECT_EQ(centred->position(), Vec2(15, 10));
  EXPECT_EQ(centred->anchor(), Vec2(0.5f, 0.5f));
}

TEST_F(WidgetTest, DisplaySizeCountsALabelsScaleTwice) {
  LabelBmEx* label = LabelBmEx::createText("Fox");
  label->setScale(0.5f);
  // The box has the scale of 0.5 in it already, and displaySize applies it once more. For the
  // sprite below it counts once: 16 times 0.5 is 8.
  const Size box = label->boundingBox().size;
  EXPECT_EQ(SpriteUtil::displaySize(label), Size(box.width * 0.5f, box.height * 0.5f));
  Sprite* dot = Sprite::createWithFrameName("dot.psd");
  dot->setScale(0.5f);
  EXPECT_EQ(SpriteUtil::displaySize(dot), Size(8, 8));
}

TEST_F(WidgetTest, CoinBadgeFitsTheNumber) {
  // The badge reads the stored coins while it is built, so they must be set before each create
  // call.
  quorvane::AppCore::Setting.setCoins(0);
  Sprite* badge = SpriteUtility::createCoinInfo();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->contentSize(), Size(3 * 25 + 20, 50)) << "three caps and the frame 0.psd";
  EXPECT_EQ(badge->anchor(), Vec2(0, 0));
  // Children are found by index, so the order in which the badge adds them matters: the number is
  // second. The checked cast gives null if that order changes.
  auto* coins = dynamic_cast<SpriteNum*>(badge->children()[1]);
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->num(), 0);
  EXPECT_EQ(coins->position(), Vec2(50, 27));
  EXPECT_EQ(badge->children()[2]->position(), Vec2(25, 25));

  quorvane::AppCore::Setting.setCoins(1234);
  // Four digits of 20 each on top of the three caps: 75 + 80 = 155.
  EXPECT_FLOAT_EQ(SpriteUtility::createCoinInfo()->contentSize().width, 75 + 4 * 20);

  Sprite* compact = SpriteUtility::createCoinInfo1();
  ASSERT_NE(compact, nullptr);
  EXPECT_EQ(compact->children()[0]->position(), Vec2(8, 2));
  // Held by the middle of its right edge, so a wider child grows to the left.
  EXPECT_EQ(compact->children()[1]->anchor(), Vec2(1, 0.5f));
}

TEST_F(WidgetTest, CoinAmountShopRowAndLanguageRow) {
  Sprite* amount = SpriteUtility::createCoin(12);
  ASSERT_NE(amount, nullptr);
  // The coin is 90 x 90 at scale 0.3; "12" is 40 x 28.
  EXPECT_EQ(amount->contentSize(), Size(27 + 40 + 5, 28));
  EXPECT_EQ(amount->children()[0]->position(), Vec2(0, 14));
  // The digits start after the coin's shown width of 27 and a gap of 5. They sit at 0.6 of the
  // height, a little above the coin's middle line.
  EXPECT_EQ(amount->children()[1]->position(), Vec2(27 + 5, 28 * 0.6f));
  ASSERT_NE(SpriteUtility::createCoin("30"), nullptr);

  Sprite* row = SpriteUtility::createGoodItem("icon_fast.psd", "cancel", 30);
  ASSERT_NE(row, nullptr);
  // The base size of 280 by 50 is enlarged by 1.2 to 336 by 60. The checks use a tolerance because
  // 1.2 has no exact float value.
  const Size S = row->contentSize();
  EXPECT_NEAR(S.width, 280 * 1.2f, 1e-3);
  EXPECT_NEAR(S.height, 50 * 1.2f, 1e-3);
  ASSERT_EQ(row->childCount(), 4u);
  auto* name = static_cast<LabelBmEx*>(row->children()[2]);
  EXPECT_EQ(name->string(), "Cancel");
  // The name may fill what is left between two squares as wide as the row is high: 336 - 120 =
  // 216. The label's width is in its own unscaled units, so it has to be multiplied by its scale.
  EXPECT_NEAR(name->width() * name->scale(), S.width - 2 * S.height, 1e-3);
  EXPECT_EQ(row->children()[3]->anchor(), Vec2(1, 0.5f));
  EXPECT_EQ(SpriteUtility::createGoodItem("no_such.psd", "cancel", 1), nullptr);

  Sprite* language = SpriteUtility::createLanguage("c_res.psd", "lang_english.psd");
  ASSERT_NE(language, nullptr);
  EXPECT_NEAR(language->contentSize().width, 320 * 1.2f, 1e-3);
  // The third child starts one row height from the left, leaving a square free before it, and is
  // centred vertically.
  EXPECT_EQ(language->children()[2]->position(),
            Vec2(language->contentSize().height, language->contentSize().height / 2));
}

// A node placed in a corner or on an edge keeps its own anchor: its shown
// box lands the margin in, wherever the anchor sits in it.
TEST_F(WidgetTest, PlacingKeepsTheNodesAnchorAndPutsItsBoxInTheCorner) {
  const engine::Size parent{800, 480};
  // Each node is 36 by 36 at scale 2, so it shows as 72 by 72. With a centred anchor and a margin
  // of 10, bottom left gives 10 + 36 = 46 and bottom right 800 - 10 - 36 = 754.
  const struct {
    ui::Anchor where;
    engine::Vec2 anchor;
    // When set, the position means the lower left corner of the box whatever the anchor says, so
    // top left gives y = 480 - 10 - 72 = 398.
    bool ignoresAnchor;
    engine::Vec2 position;
  } cases[] = {
      {ui::Anchor::BottomLeft, {0.5f, 0.5f}, false, {46, 46}},
      {ui::Anchor::BottomRight, {0.5f, 0.5f}, false, {754, 46}},
      {ui::Anchor::Bottom, {0.5f, 0.5f}, false, {400, 46}},
      {ui::Anchor::TopRight, {1, 1}, false, {790, 470}},
      {ui::Anchor::Centre, {0, 0}, false, {364, 204}},
      {ui::Anchor::TopLeft, {0.5f, 0.5f}, true, {10, 398}},  // the anchor is not used
  };
  for (const auto& c : cases) {
    engine::Sprite* node = engine::Sprite::create();
    ASSERT_NE(node, nullptr);
    node->setContentSize({36, 36});
    node->setScale(2);
    node->setIgnoresAnchor(c.ignoresAnchor);
    node->setAnchor(c.anchor);
    // Size, scale and anchor must be set before this call, because the position is worked out from
    // them.
    ui::placeKeepingAnchor(node, c.where, parent, 10);
    EXPECT_EQ(node->anchor().x, c.anchor.x);
    EXPECT_FLOAT_EQ(node->position().x, c.position.x) << static_cast<int>(c.where);
    EXPECT_FLOAT_EQ(node->position().y, c.position.y) << static_cast<int>(c.where);
  }
}

// The scrolling container and the pager, driven by touches through the
// director and by the frame clock.
#include <vector>

#include "UiFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "ui/ViewContainer.h"
#include "ui/ViewPage.h"

using engine::Node;
using engine::Vec2;

class ContainerTest : public UiTest {
 protected:
  // A 300 x 400 window at (100, 40) over 12 rows of 100 laid from its top.
  ViewContainer* makeList() {
    ViewContainer* list = ViewContainer::create({300, 400});
    list->setPosition(100, 40);
    for (int i = 0; i < 12; ++i) {
      Node* row = Node::create();
      row->setContentSize({300, 100});
      // Row 0 sits at y 300 and row 11 at -800, so while the list scrolls the first row's y is 300
      // plus the vertical offset.
      row->setPosition(0, 400 - 100.0f * static_cast<float>(i + 1));
      list->add(row);
    }
    // Content of 1200 in a window of 400 leaves a vertical range of 0 to 800.
    list->setViewRect({0, 0, 300, 1200});
    list->registTouchHandle(true);
    scene->add(list);
    step();
    return list;
  }
  static float firstRowY(ViewContainer* list) { return list->children()[0]->y(); }
};

TEST_F(ContainerTest, StepsRoundToWholeUnitsAndSmallOnesAreDropped) {
  ViewContainer* list = makeList();
  EXPECT_FALSE(list->move(0.4f, 0.4f));
  // Gathered remainders would make 0.8 here, which rounds to 1 and would move the list.
  EXPECT_FALSE(list->move(0.4f, 0.4f));
  EXPECT_EQ(list->viewRect().origin, Vec2(0, 0)) << "dropped, not gathered";
  EXPECT_TRUE(list->move(0, 0.5f));
  EXPECT_EQ(list->viewRect().origin, Vec2(0, 1));
  EXPECT_FLOAT_EQ(firstRowY(list), 301);
  EXPECT_TRUE(list->move(0, -1.5f));  // rounds to -2, clamps at 0
  EXPECT_EQ(list->viewRect().origin, Vec2(0, 0));
}

TEST_F(ContainerTest, TallListScrollsVerticallyBetweenItsEnds) {
  ViewContainer* list = makeList();
  // The width equals the window's, so the -50 is ignored, while 5000 is cut to 1200 - 400 = 800.
  EXPECT_TRUE(list->move(-50, 5000));
  EXPECT_EQ(list->viewRect().origin, Vec2(0, 800)) << "never sideways, at most ch - H";
  EXPECT_FLOAT_EQ(firstRowY(list), 300 + 800);
  // The result is true although the clamp swallows the step: false means the step rounded to
  // nothing, not that the content stood still.
  EXPECT_TRUE(list->move(0, 10));  // at the end: nothing changes
  EXPECT_FLOAT_EQ(firstRowY(list), 1100);
  EXPECT_TRUE(list->move(0, -5000));
  EXPECT_EQ(list->viewRect().origin, Vec2(0, 0));
  EXPECT_FLOAT_EQ(firstRowY(list), 300);

  ViewContainer* shortList = ViewContainer::create({300, 400});
  shortList->setViewRect({0, 0, 300, 250});
  for (float dy : {30.0f, -30.0f}) {
    EXPECT_TRUE(shortList->move(0, dy));
    EXPECT_EQ(shortList->viewRect().origin, Vec2(0, 0)) << "content shorter than the window";
  }

  // The sideways offset has the opposite sign to the vertical one: it runs from 0 down to 300 -
  // 500 = -200, where y grows from 0 upwards.
  ViewContainer* wide = ViewContainer::create({300, 400});
  wide->setViewRect({0, 0, 500, 400});
  wide->move(-500, 0);
  EXPECT_EQ(wide->viewRect().origin, Vec2(-200, 0)) << "sideways from 0 down to W - cw";
  wide->move(900, 0);
  EXPECT_EQ(wide->viewRect().origin, Vec2(0, 0));
}

TEST_F(ContainerTest, DragMovesTheRowsWithTheFinger) {
  ViewContainer* list = makeList();
  director().touchBegan({250, 100});
  step();
  // Three moves of 20 add up to the offset of 60, and the first row goes from 300 to 360.
  for (float y : {120.0f, 140.0f, 160.0f}) {
    director().touchMoved({250, y});
    step();
  }
  EXPECT_EQ(list->viewRect().origin, Vec2(0, 60));
  EXPECT_FLOAT_EQ(firstRowY(list), 360);
  EXPECT_TRUE(list->tracking());
  director().touchEnded({250, 160});
  step();
  EXPECT_TRUE(list->released());
}

TEST_F(ContainerTest, FlickGlidesOnAndSlowsByTheDeceleration) {
  ViewContainer* list = makeList();
  director().touchBegan({250, 100});
  step();
  for (int i = 1; i <= 4; ++i) {
    director().touchMoved({250, 100 + 10.0f * static_cast<float>(i)});
    step();
  }
  EXPECT_NEAR(list->velocity().y, 600, 1) << "10 units a frame";
  const float atRelease = list->viewRect().origin.y;
  EXPECT_FLOAT_EQ(atRelease, 40);
  director().touchEnded({250, 140});
  step();
  // One frame of deceleration takes 500 / 60, about 8.3, off the 600.
  EXPECT_NEAR(list->velocity().y, 600 - 500 * kFrame, 1e-2);
  EXPECT_FLOAT_EQ(list->viewRect().origin.y, atRelease + 5) << "half a frame's travel, rounded";

  float previous = list->velocity().y;
  // At 8.3 a frame the 600 lasts 72 frames. These 30 and the release frame stay well short of
  // that, so the velocity keeps its sign and the difference stays constant.
  for (int i = 0; i < 30; ++i) {
    step();
    EXPECT_NEAR(list->velocity().y, previous - 500 * kFrame, 1e-2);
    previous = list->velocity().y;
  }
  stepFrames(120);  // long past the stop
  const float rest = list->viewRect().origin.y;
  EXPECT_GT(rest, atRelease + 100);
  // The velocity doesn't settle at zero but overshoots it by less than one frame's deceleration.
  // At 8.3 units a second a frame's travel is about 0.14, which rounds to no movement.
  EXPECT_LT(std::abs(list->velocity().y), 500 * kFrame + 1e-3) << "flips around zero";
  stepFrames(30);
  EXPECT_EQ(list->viewRect().origin.y, rest) << "the rounded steps are all zero";
}

TEST_F(ContainerTest, HoldingStillBeforeLiftingGivesNoGlide) {
  ViewContainer* list = makeList();
  director().touchBegan({250, 100});
  step();
  director().touchMoved({250, 150});
  step();
  // Without this frame the release would directly follow a jump of 50 units, as in a flick, and
  // the list could glide on.
  step();  // the finger rests for a frame
  director().touchEnded({250, 150});
  step();
  const float atRelease = list->viewRect().origin.y;
  stepFrames(30);
  // Exactly zero, unlike the end of a glide, where the velocity keeps flipping sign.
  EXPECT_EQ(list->velocity(), Vec2(0, 0));
  EXPECT_EQ(list->viewRect().origin.y, atRelease);
}

namespace {

// Records the codes a pager reports through its callback: 0 for a moving step, 1 for a stop.
class PageOwner : public Node {
 public:
  static PageOwner* create() { return engine::makeNode<PageOwner>(); }
  void onPages(Node* sender, void* data) {
    EXPECT_NE(dynamic_cast<ViewPage*>(sender), nullptr);
    // The number is copied during the call, so the pointer need not stay valid afterwards.
    heard.push_back(*static_cast<int*>(data));
  }
  int count(int what) const {
    int n = 0;
    for (int h : heard) n += h == what;
    return n;
  }
  std::vector<int> heard;
};

}  // namespace

class PagerTest : public UiTest {
 protected:
  // Three 480 x 320 pages in a view at (160, 80).
  ViewPage* makePager(int pages = 3) {
    ViewPage* view = ViewPage::create({480, 320});
    view->setPosition(160, 80);
    for (int i = 0; i < pages; ++i) view->addPage(makePage());
    // A second call replaces the member, so it refers to the owner of the latest pager, whose
    // record starts empty.
    owner = PageOwner::create();
    scene->add(owner);
    view->setCallBack(owner, quorvane::callbackND(&PageOwner::onPages));
    view->registTouchHandle(true);
    scene->add(view);
    step();
    return view;
  }
  static Node* makePage() {
    engine::Layer* page = engine::Layer::create();
    page->setContentSize({480, 320});
    return page;
  }
  static Node* page(ViewPage* view, size_t i) { return static_cast<Node*>(view->getPages()->at(i)); }
  static Node* dot(ViewPage* view, size_t i) { return static_cast<Node*>(view->getDots()->at(i)); }

  PageOwner* owner = nullptr;
};

TEST_F(PagerTest, SwipesByDistanceOrSpeed) {
  struct Case {
    const char* what;
    int startPage;
    float dx;
    int moveFrames;  // the touch lasts moveFrames + 1 frames
    int expected;
  };
  // The two one-second drags to the left put the distance limit between 200 and 250. The same 200
  // in 0.1 s turns the page by speed, at 2000 units a second against 200.
  const Case cases[] = {
      {"slow drag of 250 to the left", 0, -250, 59, 1},
      {"fast drag of 200 in 0.1 s", 0, -200, 5, 1},
      {"slow drag of 200 over 1 s", 0, -200, 59, 0},
      {"leftward swipe on the last page", 2, -300, 10, 2},
      {"slow drag of 250 to the right", 1, 250, 59, 0},
      {"rightward swipe on the first page", 0, 300, 10, 0},
      {"short fast flick to the right", 2, 150, 2, 1},
  };
  for (const Case& c : cases) {
    ViewPage* view = makePager();
    if (c.startPage > 0) {
      view->doMove2Page(c.startPage);
      // Longer than the 12 frames of the snap, so the drag starts from a resting page.
      stepFrames(20);
    }
    ASSERT_EQ(view->currentPageIdx(), c.startPage) << c.what;
    drag({400, 200}, {400 + c.dx, 200}, c.moveFrames);
    EXPECT_EQ(view->currentPageIdx(), c.expected) << c.what;
    // With the frame that ends the drag this makes 15, enough for the snap to finish. A page at
    // rest has x 240, half the view's width.
    stepFrames(14);
    EXPECT_FLOAT_EQ(page(view, static_cast<size_t>(c.expected))->x(), 240) << c.what;
    // The next pager takes the same place, so this one must go or both would lie under the touch.
    view->removeFromParent();
  }
}

TEST_F(PagerTest, SnapReachesTheCentreAfterAFifthOfASecondAndReportsEachStep) {
  ViewPage* view = makePager();
  director().touchBegan({400, 200});
  step();
  EXPECT_EQ(owner->heard, std::vector<int>{1}) << "a touch on the view stops it";
  director().touchMoved({300, 200});
  step();
  director().touchEnded({200, 200});  // 200 to the left in two frames: fast
  // Drops the codes from the touch and the drag, so the counts below cover the snap alone.
  owner->heard.clear();
  step();
  EXPECT_EQ(view->currentPageIdx(), 1);
  EXPECT_TRUE(view->animating());
  // With the frame stepped above this makes 12, or 0.2 s at 60 frames a second.
  stepFrames(11);  // 0.2 s after the release
  EXPECT_FALSE(view->animating());
  EXPECT_FLOAT_EQ(page(view, 1)->x(), 240);
  EXPECT_FLOAT_EQ(page(view, 1)->y(), 160);
  EXPECT_FLOAT_EQ(page(view, 0)->x(), -240);
  EXPECT_EQ(owner->count(1), 1) << "one stop, at the end";
  EXPECT_EQ(owner->heard.back(), 1);
  EXPECT_EQ(owner->count(0), static_cast<int>(owner->heard.size()) - 1);
  EXPECT_GE(owner->count(0), 11) << "a move for every frame of the animation";
  stepFrames(5);
  EXPECT_EQ(owner->count(1), 1);
}

TEST_F(PagerTest, OnlyPagesInsideTheViewAreShown) {
  ViewPage* view = makePager();
  EXPECT_TRUE(page(view, 0)->visible());
  EXPECT_FALSE(page(view, 1)->visible());
  EXPECT_FALSE(page(view, 2)->visible());
  // Page 1 is centred at 720 and starts at 480, the view's right edge. Moved by -100 it starts at
  // 380 and shows, while page 2 starts at 860. Visibility changes within the call, without a
  // frame.
  view->move(-100, 30);
  EXPECT_FLOAT_EQ(page(view, 0)->y(), 160) << "vertical steps are ignored";
  EXPECT_TRUE(page(view, 0)->visible());
  EXPECT_TRUE(page(view, 1)->visible());
  EXPECT_FALSE(page(view, 2)->visible());
}

TEST_F(PagerTest, TouchesOutsideTheViewAreRefused) {
  ViewPage* view = makePager();
  owner->heard.clear();
  // The view starts at x 160. Begun inside it, this drag of 300 in four frames would turn the
  // page.
  drag({100, 200}, {-200, 200}, 3);  // left of the view
  EXPECT_EQ(view->currentPageIdx(), 0);
  EXPECT_TRUE(owner->heard.empty());
  EXPECT_FLOAT_EQ(page(view, 0)->x(), 240);
}

TEST_F(PagerTest, DotsSitInACentredRowAndMarkTheCurrentPage) {
  ViewPage* single = makePager(1);
  EXPECT_EQ(dot(single, 0)->position(), Vec2(240, 20));
  single->removeFromParent();

  ViewPage* view = ViewPage::create({480, 320});
  view->dotAreaHeight(35);
  for (int i = 0; i < 3; ++i) view->addPage(makePage());
  // Dot 16 wide, padding 10.
  const float xs[] = {240 - 26, 240, 240 + 26};
  // Neighbouring dots are 16 + 10 = 26 apart, with the middle one at half the view's width.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dot(view, i)->position(), Vec2(xs[i], 35));
  view->setCurrentPageIdx(2);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(dot(view, i)->opacity(), i == 2 ? 254 : 200);
    EXPECT_FLOAT_EQ(dot(view, i)->scale(), i == 2 ? 1.0f : 0.7f);
  }
  EXPECT_EQ(view->getCurrentPage(), page(view, 2));
  // The setter does not fall back to a valid page, so a caller of getCurrentPage must expect null
  // after an index past the end.
  view->setCurrentPageIdx(5);
  EXPECT_EQ(view->getCurrentPage(), nullptr);
}

TEST_F(PagerTest, MoveToPageAnimatesAndIgnoresBadIndexes) {
  ViewPage* view = makePager();
  // The page already shown, one past the last, and one before the first.
  for (int bad : {0, 3, -1}) {
    view->doMove2Page(bad);
    EXPECT_FALSE(view->animating()) << bad;
  }
  view->doMove2Page(2);
  // The index changes at once, before the pages have moved.
  EXPECT_EQ(view->currentPageIdx(), 2);
  stepFrames(14);
  EXPECT_FLOAT_EQ(page(view, 2)->x(), 240);
  EXPECT_FLOAT_EQ(page(view, 0)->x(), 240 - 2 * 480);
  EXPECT_TRUE(page(view, 2)->visible());
  // Page 1 now spans -480 to 0, and merely touching the view's left edge does not count as inside.
  EXPECT_FALSE(page(view, 1)->visible());
}

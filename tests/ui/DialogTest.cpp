// Screens, layers and the dialog protocol, driven through real touches,
// keys and frames.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "dialogs/MsgDialog.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "ui/Button.h"
#include "ui/DialogEx.h"
#include "ui/LabelBmEx.h"
#include "ui/LayerEx.h"

using engine::Sprite;

using engine::Node;
using engine::Vec2;

namespace {

// A dialog that writes down what the scene asks of it.
class RecordingDialog : public DialogBase {
 public:
  // The dialog keeps only the pointer, so the log must outlive it.
  static RecordingDialog* create(std::vector<std::string>* log, const char* name) {
    RecordingDialog* d = engine::makeNode<RecordingDialog>();
    d->log_ = log;
    d->name_ = name;
    return d;
  }
  void show() override { note("show"); }
  void close() override { note("close"); }
  void stPause() override { note("pause"); }
  void stResume() override { note("resume"); }

 private:
  // Entries read like "lower.pause", so several dialogs can share one log and the order of calls
  // between them shows.
  void note(const char* what) { log_->push_back(name_ + "." + what); }
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
};

// A screen layer that counts its buttons and back keys.
class CountingLayer : public LayerEx {
 public:
  static CountingLayer* create() { return engine::makeNode<CountingLayer>(); }
  void menuCallback(Node* sender) override { pressed.push_back(sender->tag()); }
  void onKeyBackClicked() override { ++backKeys; }
  std::vector<int> pressed;
  int backKeys = 0;
};

// The opener of a message box: records each answer and what it saw then.
class Opener : public LayerEx {
 public:
  static Opener* create() { return engine::makeNode<Opener>(); }
  // Runs inside the box's button callback. Whether the box is still the top dialog is noted before
  // any close, so a test can tell that the answer came first.
  void dialogResult(Node* dialog, void* sender) {
    auto* button = static_cast<Node*>(sender);
    tags.push_back(button->tag());
    wasTopDialog.push_back(SceneEx::currentScene()->getCurrentDialog() == dialog);
    if (closeOnAnswer) {
      SceneEx::closeDlg();
      // Still alive and usable after being closed inside its own callback.
      stillUsable = dialog->parent() == nullptr && dialog->refCount() > 0 &&
                    static_cast<MsgDialog*>(dialog)->body() != nullptr;
    }
  }
  std::vector<int> tags;
  std::vector<bool> wasTopDialog;
  bool closeOnAnswer = false;
  bool stillUsable = false;
};

// A message box that tells when it is destroyed.
class WatchedMsgDialog : public MsgDialog {
 public:
  // The flag must outlive the box: the destructor writes through the pointer without a null check,
  // which is why it is set right after creation.
  static WatchedMsgDialog* create(bool* destroyed) {
    WatchedMsgDialog* d = engine::makeNode<WatchedMsgDialog>();
    d->destroyed_ = destroyed;
    return d;
  }
  ~WatchedMsgDialog() override { *destroyed_ = true; }

 private:
  bool* destroyed_ = nullptr;
};

}  // namespace

class DialogTest : public UiTest {
 protected:
  // The layer is already in the scene and has one button, tag 7, at (100, 100). A tap on it shows
  // whether touches still get through to the layers.
  CountingLayer* addLayer() {
    CountingLayer* layer = CountingLayer::create();
    scene->add(layer);
    Button* b = layer->addMenuItemFrame(7, "btn_bg_circle.psd");
    b->setPosition(100, 100);
    return layer;
  }
  // Lets the body slide in and the shade fade.
  void settle() { stepFrames(20); }
};

TEST_F(DialogTest, StackedDialogsResumeTheOneBelowThenTheLayers) {
  std::vector<std::string> log;
  CountingLayer* layer = addLayer();
  // Showing a dialog does not pause the layers, so the pause is made here to give the last close
  // something to resume.
  scene->stPause();  // as when the app goes to the background
  EXPECT_TRUE(scene->isStPause());
  EXPECT_TRUE(layer->isStPause());
  EXPECT_FALSE(layer->menu()->enabled());

  RecordingDialog* lower = RecordingDialog::create(&log, "lower");
  RecordingDialog* upper = RecordingDialog::create(&log, "upper");
  SceneEx::showDlg(lower, 40);
  SceneEx::showDlg(upper, 41);
  EXPECT_EQ(scene->getCurrentDialog(), upper);
  EXPECT_EQ(upper->z(), SceneEx::kDialogZ);
  EXPECT_EQ(scene->childByTag(41), upper);

  SceneEx::closeDlg();
  EXPECT_EQ(scene->getCurrentDialog(), lower);
  EXPECT_FALSE(layer->menu()->enabled()) << "closing the upper dialog must not resume the layers";
  SceneEx::closeDlg();
  EXPECT_EQ(scene->getCurrentDialog(), nullptr);
  EXPECT_TRUE(layer->menu()->enabled());
  EXPECT_FALSE(scene->isStPause());

  // Each dialog gets its own pause just before its show. Opening upper sends lower nothing, but
  // closing upper resumes lower. The last close finds no dialog below, so it resumes the layers
  // and logs only lower.close.
  const std::vector<std::string> expected = {"lower.pause", "lower.show",  "upper.pause",
                                             "upper.show",  "upper.close", "lower.resume",
                                             "lower.close"};
  EXPECT_EQ(log, expected);
  SceneEx::closeDlg();  // nothing left: nothing happens
  EXPECT_EQ(log.size(), expected.size());
}

TEST_F(DialogTest, ShowingADialogLeavesTheLayersRunningButTakesEveryTouch) {
  std::vector<std::string> log;
  CountingLayer* layer = addLayer();
  Button* button = static_cast<Button*>(layer->menu()->childByTag(7));
  tap(button);
  EXPECT_EQ(layer->pressed, std::vector<int>{7});

  SceneEx::showDlg(RecordingDialog::create(&log, "d"), 40);
  EXPECT_TRUE(layer->menu()->enabled());
  EXPECT_FALSE(scene->isStPause());
  // The layer's menu is still enabled here, so only the dialog in front can keep this tap from the
  // button.
  tap(button);
  EXPECT_EQ(layer->pressed.size(), 1u) << "the dialog claims the touch";

  SceneEx::closeDlg();
  step();
  // The same button answers again once the dialog is gone, so the missing press above was the
  // dialog's doing and not a dead button.
  tap(button);
  EXPECT_EQ(layer->pressed.size(), 2u);
}

TEST_F(DialogTest, DialogClosedFromItsOwnButtonLivesToTheEndOfTheFrame) {
  Opener* opener = Opener::create();
  scene->add(opener);
  opener->closeOnAnswer = true;
  bool destroyed = false;
  WatchedMsgDialog* box = WatchedMsgDialog::create(&destroyed);
  Button* ok = box->addMenuItemFrame(5, "btn_bg_rect.psd");
  box->registCallback(opener, quorvane::callbackND(&Opener::dialogResult));
  SceneEx::showDlg(box, 30);
  settle();

  // The tap is split by hand so that the box can be checked between touchEnded and the frame that
  // handles the release. The box must survive the first and be gone after the second.
  director().touchBegan(centreOf(ok));
  step();
  director().touchEnded(centreOf(ok));
  EXPECT_FALSE(destroyed);
  step();  // the answer, the close and the end of that frame
  EXPECT_EQ(opener->tags, std::vector<int>{5});
  EXPECT_TRUE(opener->stillUsable);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(scene->getCurrentDialog(), nullptr);
  // An empty queue shows that the closed box is not left waiting for a later frame.
  EXPECT_EQ(scene->releaseQueueSize(), 0u);
}

TEST_F(DialogTest, MessageBoxStacksButtonsUpwardFromTheLastAdded) {
  MsgDialog* box = MsgDialog::create();
  Button* a = box->addMenuItemFrame(1, "btn_bg_rect.psd");
  Button* b = box->addMenuItemFrame(2, "btn_bg_rect.psd");
  LabelBmEx* message = LabelBmEx::createKey("home_exit_question");
  ASSERT_TRUE(a && b && message);
  box->setContentMsg(message);
  EXPECT_EQ(message->parent(), nullptr) << "added only when shown";
  SceneEx::showDlg(box, 30);

  // Padding 10 and fit scale 1 at 800 x 480; the button frame is 66 high.
  const float h = b->contentSize().height;
  // With h = 66 the last button, b, has its centre at 10 + 33 = 43, and a is one slot of 76
  // higher, at 119.
  EXPECT_FLOAT_EQ(b->y(), 10 + h / 2);
  EXPECT_FLOAT_EQ(a->y(), 10 + h + 10 + h / 2);
  EXPECT_FLOAT_EQ(a->x(), 400);
  EXPECT_EQ(message->parent(), box->body());
  // Two slots of 76 make 152, so the message starts at 10 + 152 + 10 = 172. Its anchor is at the
  // bottom, so y is its lower edge.
  EXPECT_FLOAT_EQ(message->y(), 10 + 2 * (h + 10) + 10);
  EXPECT_EQ(message->anchor(), Vec2(0.5f, 0));
  // The body's height is cut to a whole number, so the expected value goes through int too: a text
  // 20.5 high would give 172 + 10 + 20.5 = 202.5, cut to 202.
  const float top = static_cast<float>(
      static_cast<int>(message->y() + 10 + message->contentSize().height));
  EXPECT_FLOAT_EQ(box->body()->contentSize().height, top);
  EXPECT_FLOAT_EQ(box->body()->contentSize().width, 800);

  settle();
  EXPECT_EQ(box->body()->position(), Vec2(400, 240)) << "slid to the centre";
  Node* frame = box->body()->children().front();
  EXPECT_EQ(frame->z(), -1) << "the framed background lies under the content";
  EXPECT_EQ(frame->contentSize(), box->body()->contentSize());
}

TEST_F(DialogTest, CloseButtonSitsTopRightAndAnswersBeforeClosing) {
  Opener* opener = Opener::create();
  scene->add(opener);
  MsgDialog* box = MsgDialog::create();
  box->addMenuItemFrame(1, "btn_bg_rect.psd");
  Button* b = box->addMenuItemFrame(2, "btn_bg_rect.psd");
  box->showExitButton();
  Button* exit = box->exitButton();
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->tag(), MsgDialog::kExitTag);
  // The cross is the last of the two children. The count is asserted first so that
  // children().back() below surely means the cross and not the button's own picture.
  ASSERT_EQ(exit->childCount(), 2u);
  EXPECT_EQ(exit->children().back()->position(),
            Vec2(exit->contentSize().width / 2, exit->contentSize().height / 2))
      << "the cross is centred on the button";
  box->registCallback(opener, quorvane::callbackND(&Opener::dialogResult));
  SceneEx::showDlg(box, 30);

  // The close button, added last, took the bottom slot of the column.
  const float hx = exit->contentSize().height, hb = b->contentSize().height;
  EXPECT_FLOAT_EQ(b->y(), 10 + hx + 10 + hb / 2);
  const float height = box->body()->contentSize().height;
  EXPECT_FLOAT_EQ(height, 10 + hx + 10 + 2 * (hb + 10));
  // The button then leaves its slot for the body's top edge, 50 in from the right, so x is 750.
  // The slot it left still counts in the height above.
  EXPECT_EQ(exit->position(), Vec2(800 - 50, height));

  settle();
  tap(exit);
  EXPECT_EQ(opener->tags, std::vector<int>{MsgDialog::kExitTag});
  EXPECT_EQ(opener->wasTopDialog, std::vector<bool>{true}) << "answered while still open";
  // This opener keeps closeOnAnswer false, so it is the box that closes itself after the exit
  // button's answer.
  EXPECT_EQ(scene->getCurrentDialog(), nullptr);
}

TEST_F(DialogTest, OtherButtonsOnlyAnswer) {
  Opener* opener = Opener::create();
  scene->add(opener);
  MsgDialog* box = MsgDialog::create();
  Button* yes = box->addMenuItemFrame(3, "btn_bg_rect.psd");
  box->showExitButton();
  box->registCallback(opener, quorvane::callbackND(&Opener::dialogResult));
  SceneEx::showDlg(box, 30);
  settle();
  tap(yes);
  EXPECT_EQ(opener->tags, std::vector<int>{3});
  EXPECT_EQ(scene->getCurrentDialog(), box) << "the opener decides when to close";

  MsgDialog* silent = MsgDialog::create();
  // This box is never shown, so its handler is called directly, with the other box's button
  // standing in as the sender.
  silent->dialogResult(yes);  // no callback registered: nothing happens
}

TEST_F(DialogTest, AButtonPressedAfterTheOpenerHasGoneReachesNobody) {
  Opener* opener = Opener::create();
  scene->add(opener);
  MsgDialog* box = MsgDialog::create();
  Button* yes = box->addMenuItemFrame(3, "btn_bg_rect.psd");
  box->registCallback(opener, quorvane::callbackND(&Opener::dialogResult));
  SceneEx::showDlg(box, 30);
  settle();
  scene->remove(opener);  // the opening layer goes while its dialog stays
  // The frame lets the scene give up the removed opener. The null target below then shows that the
  // box neither keeps its opener alive nor holds on to a dead pointer.
  step();
  EXPECT_EQ(box->callbackTarget(), nullptr);
  tap(yes);  // would call into a freed opener
  EXPECT_EQ(scene->getCurrentDialog(), box);
}

TEST_F(DialogTest, PlacementsPutTheBodyAgainstEachEdge) {
  struct Case {
    int placement;
    Vec2 centre;
  };
  // A 300 x 100 body in the 800 x 480 window.
  const Case cases[] = {{0, {400, 240}}, {1, {150, 240}}, {2, {650, 240}},
                        {3, {400, 430}}, {4, {400, 50}},  {9, {400, 240}}};
  // Half the body is 150 x 50, so the left centre is x 150, the right 800 - 150 = 650, the top y
  // 480 - 50 = 430 and the bottom 50. Placement 9 is expected in the centre, just like 0.
  for (const Case& c : cases) {
    DialogEx* dialog = DialogEx::create();
    dialog->body()->setContentSize({300, 100});
    SceneEx::showDlg(dialog, 30);
    dialog->doShow(c.placement);
    // At y -50 a body 100 high has its top edge at 0, so none of it is in the window yet.
    EXPECT_EQ(dialog->body()->position(), Vec2(400, -50)) << "starts below the screen";
    settle();
    EXPECT_EQ(dialog->body()->position(), c.centre) << "placement " << c.placement;
    if (c.placement == 3) {
      EXPECT_FLOAT_EQ(dialog->body()->boundingBox().maxY(), 480) << "top edge on the window's";
    }
    // Each round closes its dialog, so the next placement does not stack on top of it.
    SceneEx::closeDlg();
  }
}

namespace {

// Keeps the body's position at the moment showFinish runs, so a test can tell that the slide had
// ended by then and not just some frames later.
class FinishCounter : public DialogEx {
 public:
  static FinishCounter* create() { return engine::makeNode<FinishCounter>(); }
  void showFinish() override {
    ++finished;
    bodyAtFinish = body()->position();
  }
  int finished = 0;
  Vec2 bodyAtFinish;
};

}  // namespace

TEST_F(DialogTest, ShadeFadesInAndShowFinishFollowsTheSlide) {
  FinishCounter* dialog = FinishCounter::create();
  Node* shade = dialog->childByTag(DialogEx::kShadeTag);
  ASSERT_NE(shade, nullptr);
  EXPECT_EQ(shade->z(), -1);
  EXPECT_EQ(shade->opacity(), 0);
  dialog->body()->setContentSize({200, 100});
  SceneEx::showDlg(dialog, 30);
  dialog->doShow(DialogEx::kCenter);
  // Three frames are 0.05 s, too soon for the end of the slide. Fifteen more make 0.3 s, by which
  // time showFinish must have run exactly once and the shade must be at its full opacity.
  stepFrames(3);
  EXPECT_EQ(dialog->finished, 0);
  stepFrames(15);
  EXPECT_EQ(dialog->finished, 1);
  EXPECT_EQ(dialog->bodyAtFinish, Vec2(400, 240));
  EXPECT_EQ(shade->opacity(), DialogEx::kShadeOpacity);
}

TEST_F(DialogTest, BackKeysReachOnlyLayersThatAnswerThem) {
  CountingLayer* counting = addLayer();
  counting->setKeysEnabled(true);
  LayerEx* plain = LayerEx::create();
  plain->setKeysEnabled(true);
  scene->add(plain);
  // Both back codes and one unrelated code, 5, are sent, so a layer that counted every key would
  // reach 3.
  for (int code : {engine::kKeyBack, engine::kKeyBackspace, 5}) {
    director().keyReleased(code);
    step();
  }
  EXPECT_EQ(counting->backKeys, 2) << "codes 6 and 7 only";
  EXPECT_TRUE(plain->running()) << "a layer that does not override it ignores the key";
  // Both layers have keys enabled, and counting, added before plain, is the active one. Turning
  // its keys off passes the role to plain.
  EXPECT_EQ(scene->getLayerActive(), counting);
  counting->setKeysEnabled(false);
  EXPECT_EQ(scene->getLayerActive(), plain);
}

namespace {

class Switcher : public LayerEx {
 public:
  static Switcher* create() { return engine::makeNode<Switcher>(); }
  // Reads its own position after switchTo has taken it out of the scene. That is valid only if the
  // switch does not destroy the layer inside its own button callback.
  void menuCallback(Node*) override {
    next = LayerEx::create();
    switchTo(next);
    positionAfter = position();  // this layer is still alive here
  }
  LayerEx* next = nullptr;
  Vec2 positionAfter;
};

}  // namespace

TEST_F(DialogTest, SwitchToPutsTheNewLayerInPlaceFromItsOwnButton) {
  Switcher* first = Switcher::create();
  first->setPosition(30, 40);
  scene->add(first);
  Button* go = first->addMenuItemFrame(1, "btn_bg_circle.psd", Sprite::createWithFrameName("icon_next.psd"));
  ASSERT_NE(go, nullptr);
  Node* icon = go->childByTag(Button::kIconTag);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->position(), Vec2(go->contentSize().width / 2, go->contentSize().height / 2));
  go->setPosition(200, 200);
  // This reference keeps the old layer alive past the switch, so its fields can still be read
  // after the tap.
  engine::RefPtr<Switcher> watch(first);
  tap(go);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->parent(), scene);
  // The new layer takes over the old one's position, (30, 40), not the origin.
  EXPECT_EQ(first->next->position(), Vec2(30, 40));
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(first->positionAfter, Vec2(30, 40));
  // A count above 1 would mean that something besides watch still held the replaced layer.
  EXPECT_EQ(first->refCount(), 1) << "only this test still holds it";
}

TEST_F(DialogTest, ModelessDialogPausesNothing) {
  std::vector<std::string> log;
  CountingLayer* layer = addLayer();
  RecordingDialog* first = RecordingDialog::create(&log, "a");
  SceneEx::showModelessDlg(first);
  EXPECT_EQ(scene->modelessDialog(), first);
  EXPECT_EQ(first->z(), SceneEx::kDialogZ);
  // A modeless dialog is kept apart from the dialog stack, so there is still no current dialog.
  EXPECT_EQ(scene->getCurrentDialog(), nullptr);
  EXPECT_TRUE(layer->menu()->enabled());
  SceneEx::showModelessDlg(RecordingDialog::create(&log, "b"));  // replaces the first
  SceneEx::closeModelessDlg();
  // The second close finds nothing open and must add no entry to the log.
  SceneEx::closeModelessDlg();
  EXPECT_EQ(scene->modelessDialog(), nullptr);
  // Only one modeless dialog is open at a time, so a.close comes before b.show. No pause or resume
  // appears, unlike with stacked dialogs.
  EXPECT_EQ(log, (std::vector<std::string>{"a.show", "a.close", "b.show", "b.close"}));
  step();
  EXPECT_EQ(scene->releaseQueueSize(), 0u);
}

TEST_F(DialogTest, ObjectLinksLiveInTheCurrentScene) {
  // The test owns the three nodes itself, so they stay valid whatever the links do, even after the
  // scene is replaced.
  engine::RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create());
  // With one argument objLink looks a link up, with two it sets one. A node without a link gives
  // null.
  EXPECT_EQ(SceneEx::objLink(a.get()), nullptr);
  const int held = b->refCount();
  SceneEx::objLink(a.get(), b.get());
  SceneEx::objLink(a.get(), c.get());
  // A second link from the same node replaces the first, so a now leads to c.
  EXPECT_EQ(SceneEx::objLink(a.get()), c.get());
  EXPECT_EQ(b->refCount(), held) << "links do not retain";
  SceneEx::removeObjLink(a.get());
  EXPECT_EQ(SceneEx::objLink(a.get()), nullptr);

  director().replaceScene(engine::Scene::create());
  step();
  EXPECT_EQ(SceneEx::currentScene(), nullptr) << "a plain scene is not a SceneEx";
  SceneEx::objLink(a.get(), b.get());  // no SceneEx: ignored
  EXPECT_EQ(SceneEx::objLink(a.get()), nullptr);
  // With no SceneEx running there is nowhere to put a dialog. Both calls must simply return, and
  // the test passes by reaching its end.
  SceneEx::showDlg(DialogBase::create(), 1);
  SceneEx::closeDlg();
}

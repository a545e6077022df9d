// The high-score table, the name entry and the post dialog on a running
// scene, with a real server behind them.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "core/AppCore.h"
#include "engine/input/Touch.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/text/TextField.h"
#include "engine/text/TtfLabel.h"
#include "gamescreen/HighScoreOptionDialog.h"
#include "gamescreen/PostHighScoreDialog.h"
#include "online/LocalServer.h"
#include "online/OnlineFixture.h"
#include "screens/HighScoreDialog.h"
#include "ui/LabelBmEx.h"
#include "ui/SceneEx.h"
#include "ui/ViewContainer.h"

using onlinetest::LocalServer;
using quorvane::AppCore;

namespace {

constexpr int kDialogTag = 42;

// Row i has level i % 28 + 1, score 1000 - i and name P followed by i. Row 0 is level 1 with 1000
// points and name P0, and row 28 is back at level 1. Names and scores differ from row to row, so a
// label can be found by its text.
std::string tableOf(int rows) {
  std::string body = "[";
  for (int i = 0; i < rows; ++i) {
    if (i) body += ',';
    for (const std::string& part : {std::string(R"({"Level":)"), std::to_string(i % 28 + 1), std::string(R"(,"HighScore":)"),
                                     std::to_string(1000 - i), std::string(R"(,"Name":"P)"), std::to_string(i)}) {
      body += part;
    }
    // Closes both the name string and the row's object.
    body += "\"}";
  }
  return body + "]";
}

// The TTF label in `parent` showing `text`, or null.
engine::TtfLabel* ttfChild(engine::Node* parent, const std::string& text) {
  // Only direct children are searched, and the first match is returned.
  for (engine::Node* n : parent->children()) {
    auto* label = dynamic_cast<engine::TtfLabel*>(n);
    if (label && label->string() == text) return label;
  }
  return nullptr;
}

std::string labelText(engine::Node* n) {
  // A null node and a node of another type both give empty text, so wait conditions can call this
  // while there is no status label.
  auto* label = dynamic_cast<LabelBmEx*>(n);
  return label ? label->string() : "";
}

// Takes a dialog's result.
class Opener : public engine::Node {
 public:
  static Opener* create() { return engine::makeNode<Opener>(); }
  void result(engine::Node* /*dialog*/, void* sender) {
    ++results;
    // The cast from void* is right only if the dialog passes a Node pointer as the sender. The tag
    // kept is that of the latest sender, 0 until a result comes.
    tag = static_cast<engine::Node*>(sender)->tag();
  }
  int results = 0;
  int tag = 0;

 protected:
  Opener() = default;
  friend struct engine::NodeFactory;
};

}  // namespace

class HighScoreDialogTest : public onlinetest::OnlineTest {
 protected:
  void TearDown() override {
    // The server goes first, so that replies it still holds are let go before the base fixture
    // takes the rest down.
    local_.reset();
    OnlineTest::TearDown();
  }

  // A server answering the table with `table` and posts with `post`.
  GameServer* serve(const std::string& table, const std::string& post = "1") {
    // Both texts are captured by value since the handler outlives the arguments. The new server is
    // built before the assignment destroys the previous one, so the two exist side by side for a
    // moment.
    local_ = std::make_unique<LocalServer>([table, post](const LocalServer::Seen& seen) {
      if (seen.path == "/mobile/GameHighScoresByCode") return LocalServer::Answer{200, table};
      if (seen.path == "/mobile/AddGameHighScores") return LocalServer::Answer{200, post};
      return LocalServer::Answer{200, "{}"};
    });
    return coreServerAt(local_->url());
  }

  template <class T>
  T* open(T* dialog) {
    // The callback is registered before the dialog is shown, so a result cannot come while nobody
    // listens. T keeps the concrete type, which gives the caller the dialog's own accessors.
    dialog->registCallback(opener_.get(), quorvane::callbackND(&Opener::result));
    scene->showDialog(dialog, kDialogTag);
    return dialog;
  }

  // The window point of a point in the list area (body space).
  static engine::Vec2 inList(HighScoreDialog* dialog, float x, float y) {
    return dialog->body()->toWorld({x, y});
  }

  std::unique_ptr<LocalServer> local_;
  // Held by the fixture so that the callback target stays alive while dialogs are open.
  engine::RefPtr<Opener> opener_{Opener::create()};
};

TEST_F(HighScoreDialogTest, TableScrollsOnlyAsFarAsItsRows) {
  // The height of one row.
  const float r = 40;  // at 800 x 480 design units are pixels
  struct Case {
    int rows;
  };
  // No rows, a few, and too many to show: 30 rows take 1200 units, more than the 480 of the whole
  // window.
  for (const Case c : {Case{0}, Case{3}, Case{30}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    ASSERT_NE(serve(tableOf(c.rows)), nullptr);
    auto* dialog = open(HighScoreDialog::create());
    const float w = dialog->body()->contentSize().width;
    EXPECT_EQ(labelText(dialog->statusLabel()), AppCore::Language.getItem("loading"));
    // The list exists only after the reply has been handled, so its presence is what the test
    // waits for.
    ASSERT_TRUE(pumpUntil([&] { return dialog->list() != nullptr; }));
    EXPECT_EQ(dialog->statusLabel(), nullptr);

    // The header on the top edge of the list area, below the close button:
    // "#" right-aligned on the rank column.
    engine::Node* hash = nullptr;
    for (engine::Node* n : dialog->body()->children()) {
      if (labelText(n) == "#") hash = n;
    }
    ASSERT_NE(hash, nullptr);
    // The header's height is also the height of the list area: rows hang down from it, the first
    // at v - r.
    const float v = hash->y();
    // The casts through int drop the fraction, so columns sit on whole units: 33.7 would become
    // 33.
    const float rankX = static_cast<float>(static_cast<int>(w * HighScoreDialog::kRankShare));
    const float nameX = static_cast<float>(static_cast<int>(w * HighScoreDialog::kNameShare));
    EXPECT_EQ(hash->position(), engine::Vec2(rankX, v));
    EXPECT_EQ(hash->anchor(), engine::Vec2(1, 0));
    EXPECT_LE(hash->boundingBox().maxY(), dialog->menu()->childByTag(HighScoreDialog::kCloseTag)->boundingBox().minY());
    // With v at 300, say, 3 rows give 120 - 300, which is held at 0, and 30 rows give 1200 - 300 =
    // 900.
    const float maxOffset = std::max(0.0f, static_cast<float>(c.rows) * r - v);

    ViewContainer* list = dialog->list();
    // Each row is made of four labels. An empty table still has a list, with no children and no
    // height.
    ASSERT_EQ(list->children().size(), static_cast<size_t>(4 * c.rows));
    EXPECT_EQ(list->viewRect().size, engine::Size(w, c.rows * r));
    if (c.rows > 0) {
      engine::TtfLabel* first = ttfChild(list, "1.");
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->position(), engine::Vec2(rankX, v - r));
      engine::TtfLabel* name = ttfChild(list, "P0");
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->position(), engine::Vec2(nameX, v - r));
      EXPECT_EQ(name->anchor(), engine::Vec2(0, 0));
      EXPECT_NE(ttfChild(list, "1000"), nullptr);
    }
    // The clip runs from 5 units above the bottom to the top of the list area.
    auto* clip = dynamic_cast<engine::ClippingNode*>(list->parent());
    ASSERT_NE(clip, nullptr);
    const engine::Rect shown = clip->clipRect();
    EXPECT_EQ(shown.size, engine::Size(w, v - 5));

    // Drag far up, let the glide settle: the offset stops at the list's end.
    drag(inList(dialog, 270, 100), inList(dialog, 270, 2100), 20);
    stepFrames(120);
    EXPECT_EQ(list->viewRect().origin.y, maxOffset);
    EXPECT_EQ(list->viewRect().origin.x, 0);
    if (c.rows == 30) {
      engine::TtfLabel* last = ttfChild(list, "30.");
      ASSERT_NE(last, nullptr);
      // The row starts at v - 1200 and is moved up by 1200 - v, which makes 0.
      EXPECT_EQ(last->y(), 0);  // the 30th row on the bottom of the list area
    }
    // The same distance the other way must stop at the top, offset 0.
    drag(inList(dialog, 270, 300), inList(dialog, 270, -1700), 20);
    stepFrames(120);
    EXPECT_EQ(list->viewRect().origin.y, 0);
    SceneEx::closeDlg();
    // A frame is run after closing, before the next pass opens its own dialog.
    step();
  }
}

TEST_F(HighScoreDialogTest, UnreachableServerShowsTheNetworkError) {
  ASSERT_NE(coreServerAt(LocalServer::unreachableUrl()), nullptr);
  auto* dialog = open(HighScoreDialog::create());
  const std::string error = AppCore::Language.getItem("network_error");
  ASSERT_TRUE(pumpUntil([&] { return labelText(dialog->statusLabel()) == error; }));
  // A failed request leaves the list null, unlike an empty table, which gets a list without rows.
  EXPECT_EQ(dialog->list(), nullptr);
  EXPECT_EQ(dialog->statusLabel()->parent(), dialog->body());
  // Still open and answering: the close button reports 111.
  tap(dialog->menu()->childByTag(HighScoreDialog::kCloseTag));
  EXPECT_EQ(opener_->tag, HighScoreDialog::kCloseTag);
}

TEST_F(HighScoreDialogTest, SilentServerEndsInTheNetworkErrorToo) {
  local_ = std::make_unique<LocalServer>([](const LocalServer::Seen&) {
    return LocalServer::Answer{200, "[]", true};
  });
  // The short limit turns the held reply into a failure while the test is still waiting.
  ASSERT_NE(coreServerAt(local_->url(), 300), nullptr);
  auto* dialog = open(HighScoreDialog::create());
  const std::string error = AppCore::Language.getItem("network_error");
  ASSERT_TRUE(pumpUntil([&] { return labelText(dialog->statusLabel()) == error; }));
}

TEST_F(HighScoreDialogTest, PostSendsTheStoredBestScoreAndSaysHowItWent) {
  // The two levels have different scores, so the 90 in the request shows that the score was looked
  // up by the dialog's level.
  AppCore::Setting.setLevelModel(1, 250);
  AppCore::Setting.setLevelModel(2, 90);
  AppCore::Setting.setNameHighScore("a b");
  for (const auto& [reply, key] : {std::pair{"1", "posthighscore_succ"}, std::pair{"0", "posthighscore_error"}}) {
    SCOPED_TRACE(reply);
    ASSERT_NE(serve("[]", reply), nullptr);
    auto* dialog = PostHighScoreDialog::create();
    // The level is set before the dialog opens, because it is already connecting once shown.
    dialog->level(2);
    open(dialog);
    EXPECT_EQ(labelText(dialog->statusLabel()), AppCore::Language.getItem("connecting"));
    const std::string expected = AppCore::Language.getItem(key);
    ASSERT_TRUE(pumpUntil([&] { return labelText(dialog->statusLabel()) == expected; }));
    // Filtered by path, since this server also answers requests that are not posts.
    const auto posts = local_->seen("/mobile/AddGameHighScores");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].target.find("&name=a%20b&level=2&score=90"), std::string::npos);
    SceneEx::closeDlg();
    step();
  }
  // A level without a saved record posts nothing.
  ASSERT_NE(serve("[]", "1"), nullptr);
  auto* dialog = PostHighScoreDialog::create();
  dialog->level(9);
  open(dialog);
  const std::string error = AppCore::Language.getItem("posthighscore_error");
  // The same error text appears without a post, so the empty request list checked next is what
  // tells the two cases apart.
  ASSERT_TRUE(pumpUntil([&] { return labelText(dialog->statusLabel()) == error; }));
  EXPECT_TRUE(local_->seen("/mobile/AddGameHighScores").empty());
}

TEST_F(HighScoreDialogTest, NameEntryReturnsWhatWasTyped) {
  ASSERT_NE(serve("[]"), nullptr);
  // The empty name is a case of its own: it has to come back as empty text and still report the
  // post button.
  for (const std::string typed : {"Kit", ""}) {
    SCOPED_TRACE(typed);
    auto* dialog = open(HighScoreOptionDialog::create());
    ASSERT_NE(dialog->field(), nullptr);
    EXPECT_TRUE(dialog->field()->keyboardAttached());
    EXPECT_EQ(dialog->field()->placeholder(), AppCore::Language.getItem("highscoreoption_name"));
    stepFrames(10);  // slid in
    // A pushed event is taken in by the frame that follows, so a step comes between the typing and
    // the tap.
    if (!typed.empty()) director().push({engine::InputEvent::Kind::Text, {}, 0, typed});
    step();
    tap(dialog->menu()->childByTag(HighScoreOptionDialog::kPostTag));
    EXPECT_EQ(opener_->tag, HighScoreOptionDialog::kPostTag);
    EXPECT_EQ(dialog->nameHighScore(), typed);
    // Posting also lets the keyboard go.
    EXPECT_FALSE(dialog->field()->keyboardAttached());
    SceneEx::closeDlg();
    step();
  }
}

TEST_F(HighScoreDialogTest, TappingTheBandBringsTheKeyboardBack) {
  ASSERT_NE(serve("[]"), nullptr);
  auto* dialog = open(HighScoreOptionDialog::create());
  stepFrames(10);
  engine::ColorLayer* band = dialog->band();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->opacity(), HighScoreOptionDialog::kBandOpacity);
  // The keyboard is detached first, so that finding it attached at the end can only be the work of
  // the last tap.
  dialog->field()->detachKeyboard();
  const engine::Vec2 centre = centreOf(band);
  // A sideways drag of 200 units starts and ends at the band's height but must not count as a tap.
  drag(centre - engine::Vec2(100, 0), centre + engine::Vec2(100, 0), 4);
  EXPECT_FALSE(dialog->field()->keyboardAttached());
  // One band height up from the centre is half a band above its top edge.
  tap(centre + engine::Vec2(0, band->contentSize().height));  // above the band
  EXPECT_FALSE(dialog->field()->keyboardAttached());
  tap(centre);
  EXPECT_TRUE(dialog->field()->keyboardAttached());
}

TEST_F(HighScoreDialogTest, NameIsKeptShortEnoughToPost) {
  GameServer* server = serve("[]");
  ASSERT_NE(server, nullptr);
  auto* dialog = open(HighScoreOptionDialog::create());
  stepFrames(10);
  // The text comes as one event and would take 360 bytes once escaped, so the field has to cut it
  // and not just refuse further keys.
  director().push({engine::InputEvent::Kind::Text, {}, 0, std::string(120, '&')});
  stepFrames(2);
  const std::string name = dialog->field()->string();
  EXPECT_FALSE(name.empty());
  EXPECT_LT(name.size(), 120u);
  EXPECT_TRUE(server->nameFits(name));
  // One more character would not fit, so no more was cut than necessary.
  EXPECT_FALSE(server->nameFits(name + "&"));
  EXPECT_EQ(dialog->nameHighScore(), name);
}

TEST_F(HighScoreDialogTest, ReplyForAClosedTableIsTakenSafely) {
  local_ = std::make_unique<LocalServer>([](const LocalServer::Seen& seen) {
    // Only the table reply is held back; the others are answered at once, or the wait for no
    // pending requests below would not end.
    if (seen.path == "/mobile/GameHighScoresByCode") return LocalServer::Answer{200, tableOf(5), true};
    return LocalServer::Answer{200, "{}"};
  });
  GameServer* server = coreServerAt(local_->url());
  ASSERT_NE(server, nullptr);
  // From here on the pending count stands for the table request alone.
  ASSERT_TRUE(pumpUntil([&] { return server->pendingCount() == 0; }));  // configuration answered
  open(HighScoreDialog::create());
  // The dialog is closed only after its request has reached the server, so the reply is sure to
  // come too late for it.
  ASSERT_TRUE(pumpUntil([&] { return !local_->seen("/mobile/GameHighScoresByCode").empty(); }));
  SceneEx::closeDlg();
  stepFrames(3);
  EXPECT_EQ(scene->getCurrentDialog(), nullptr);
  local_.reset();  // the server lets the held reply go as it shuts down
  ASSERT_TRUE(pumpUntil([&] { return server->pendingCount() == 0; }));
  // More frames follow the reply, so that a use of the closed dialog would still fall within the
  // test.
  stepFrames(3);
}

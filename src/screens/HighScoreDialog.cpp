/*
 * Builds the high-score dialog in two stages. show() sizes the body, adds the close button, title
 * and waiting label, and records in tableTop_ where the table may begin. showFinish() then asks
 * the server, and onGetHighScoreCompleted() turns the waiting label into an error text or replaces
 * it with a header row and a clipped list. The reply handler relies on the body size, status_ and
 * tableTop_ left by show(), so show() has to run first.
 */
#include "screens/HighScoreDialog.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/core/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/text/TtfLabel.h"
#include "online/GameServer.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SpriteUtil.h"
#include "ui/ViewContainer.h"

using quorvane::ScreenSolution;
using quorvane::SpriteUtil;
using quorvane::Utility;

namespace {

// The columns as shares of the dialog's width: rank (right), name (left),
// level (right); the score ends at the frame's padding.
int columnX(engine::Node* body, float share) { return static_cast<int>(body->contentSize().width * share); }

// The cast drops any fraction, so the header, the row spacing and the scroll height are all built
// from the same whole number and cannot drift apart down a long list.
int rowHeight() { return static_cast<int>(ScreenSolution::getWidthByDesign(HighScoreDialog::kRowHeight)); }

// A cell of a row: its label's `corner` at (x, y).
void place(engine::Node* parent, engine::Node* label, ui::Anchor corner, int x, int y) {
  // A label that could not be created leaves its cell empty; the rest of the row is still placed.
  if (!label) return;
  label->setScale(ScreenSolution::getScaleFitByStd());
  // The rectangle has no size, so aligning a corner inside it puts that corner on the point
  // itself.
  ui::place(label, corner, engine::Rect{{static_cast<float>(x), static_cast<float>(y)}, {0, 0}});
  parent->add(label);
}

// Rank, level and score hang from their right edge and grow leftward, which keeps digits lined up;
// names hang from the left and grow rightward.
constexpr ui::Anchor kRightBottom = ui::Anchor::BottomRight;
constexpr ui::Anchor kLeftBottom = ui::Anchor::BottomLeft;

// The score column ends this far inside the frame.
float scoreRight(float width) { return width - 3 * ScreenSolution::sysPadding; }

}  // namespace

HighScoreDialog* HighScoreDialog::create() { return engine::makeNode<HighScoreDialog>(); }

void HighScoreDialog::show() {
  // Wide enough for a long name beside the level and an eight-digit score.
  const float W = engine::Director::get().windowSize().width;
  // The design size is capped by the window less a margin on both sides, so a narrow window
  // shrinks the dialog instead of letting it run off the edge.
  const quorvane::SizeF size{std::min(W - 2 * ScreenSolution::sysMargin, ScreenSolution::getWidthByDesign(640)),
                             std::min(engine::Director::get().windowSize().height - 2 * ScreenSolution::sysMargin,
                                      ScreenSolution::getSizeByWidthDesign(540, 480).height)};
  const float w = size.width, h = size.height;
  const float fit = ScreenSolution::getScaleFitByStd();
  body()->setContentSize(size);
  // The close button takes the top-right corner; the title shares its row
  // and the table starts below both.
  Button* close = ui::addCloseButton(this, kCloseTag);
  // Without a close button, a strip 60 design units high is still reserved at the top for the
  // title.
  const float closeBottom = close ? close->boundingBox().minY() : h - ScreenSolution::getHeightByDesign(60);
  if (LabelBmEx* title = LabelBmEx::createKey("highscore_title")) {
    title->setScale(fit);
    ui::place(title, ui::Anchor::Centre, engine::Rect{{0, closeBottom}, {w, h - closeBottom}});
    body()->add(title);
  }
  // The reply handler hangs the header row from this height, so it must be set before an answer
  // can arrive.
  tableTop_ = closeBottom - ScreenSolution::sysPadding;
  status_ = LabelBmEx::createKey("loading", ScreenSolution::getWidthByDesign(500),
                                 LabelBmEx::Align::Center);
  if (status_) {
    status_->setAnchor({0.5f, 0.5f});
    status_->setPosition(w / 2, h / 2);
    body()->add(status_);
  }
  doShow(kCenter);
}

void HighScoreDialog::showFinish() {
  quorvane::AppCore* core = quorvane::AppCore::current();
  GameServer* server = core ? core->gameServer() : nullptr;
  // With no server the failure path is taken directly: a null reply shows the same error text as a
  // failed request.
  if (!server) {
    onGetHighScoreCompleted(nullptr);
    return;
  }
  server->getHighScore(this, quorvane::callbackO(&HighScoreDialog::onGetHighScoreCompleted));
}

void HighScoreDialog::onGetHighScoreCompleted(engine::Ref* reply) {
  // The cast gives null for a null reply and also for an object of another type, so both end as a
  // network error.
  auto* pack = dynamic_cast<HighScoresPack*>(reply);
  if (!pack) {
    LabelBmEx* error = LabelBmEx::createKey("network_error", ScreenSolution::getWidthByDesign(500),
                                            LabelBmEx::Align::Center);
    // status_ takes over the node handed back by the swap. It then points at the error text, which
    // a later successful reply would remove just like the waiting label.
    status_ = SpriteUtil::replaceNode(status_, error);
    return;
  }
  if (list_) return;  // the table is built once
  if (status_) status_->removeFromParent(true);
  status_ = nullptr;

  const quorvane::SizeF size = body()->contentSize();
  const float w = size.width;
  // This is the bottom of the header row and the top of the list area. With tableTop_ at 400 and
  // rows of 40, the header stands on 360 and the list gets the space from 0 to 360.
  const float v = tableTop_ - static_cast<float>(rowHeight());
  const int r = createRowHeader(body(), static_cast<int>(v), "highscore_name", "highscore_level",
                                "highscore_score");

  engine::DrawNode* stencil = engine::DrawNode::create();
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  list_ = ViewContainer::create({w, v});
  if (!stencil || !clip || !list_) return;
  // Rows show only inside this shape. It starts at 5 rather than 0, which keeps scrolled rows off
  // the lowest strip of the frame.
  stencil->drawPolygon({{0, 5}, {w, 5}, {w, v}, {0, v}}, {255, 255, 255, 255});
  clip->setAnchor({0, 0});
  clip->setPosition(0, 0);
  clip->setContentSize({w, v});
  body()->add(clip);
  list_->setAnchor({0, 0});
  list_->setIgnoresAnchor(false);
  list_->setPosition(0, 0);
  list_->registTouchHandle(true);
  // The list sits inside the clipping node, not directly in the body, so rows scrolled past the
  // top disappear instead of covering the header.
  clip->add(list_);

  const size_t count = pack->count();
  for (size_t i = 0; i < count; ++i) {
    const HighScoreModel* row = pack->row(i);
    createRow(list_, static_cast<int>(i), row->name(), Utility::toString(row->level()),
              Utility::toString(row->highScore()));
  }
  // The scrollable height is the row count times the row height: 20 rows of 40 give 800, and an
  // empty table gives 0.
  list_->setViewRect({{0, 0}, {w, static_cast<float>(count) * static_cast<float>(r)}});
  // Row 0 just below the top of the list area, the rest running downward.
  const float up = static_cast<float>(static_cast<int>(v - static_cast<float>(r)));
  // createRow() puts row i at -r * i, so one shift moves the whole table into view. With v = 360
  // and r = 40 the shift is 320: row 0 stands on 320 and reaches up to 360, row 1 stands on 280.
  // Anything else added to the list before this loop would be shifted too.
  for (engine::Node* child : list_->children()) child->setY(child->y() + up);
}

// Uses the same corners and column positions as createRow(), so a change to a column has to be
// made in both. Columns are measured on the body, not on `parent`; they line up because the list
// is as wide as the body and starts at its left edge.
int HighScoreDialog::createRowHeader(engine::Node* parent, int y, const char* nameKey,
                                     const char* levelKey, const char* scoreKey) {
  place(parent, LabelBmEx::createText(kRankHeader), kRightBottom, columnX(body(), kRankShare), y);
  place(parent, LabelBmEx::createKey(nameKey), kLeftBottom, columnX(body(), kNameShare), y);
  place(parent, LabelBmEx::createKey(levelKey), kRightBottom, columnX(body(), kLevelShare), y);
  place(parent, LabelBmEx::createKey(scoreKey), kRightBottom, static_cast<int>(scoreRight(body()->contentSize().width)), y);
  return rowHeight();
}

int HighScoreDialog::createRow(engine::Node* parent, int index, const std::string& name,
                               const std::string& levelText, const std::string& scoreText) {
  const int r = rowHeight();
  // Rows run downward from zero into negative heights; the caller lifts them once the last one is
  // in.
  const int y = -r * index;
  const float font = ScreenSolution::getFontSizeStd();
  auto label = [font](const std::string& text) {
    engine::TtfLabel* l = engine::TtfLabel::create(text, kRowFont, font, 0, engine::TextAlign::Left);
    if (l) l->setColor(kRowColor);
    return l;
  };
  // Ranks count from 1 while the index counts from 0, so the first row reads "1.".
  place(parent, label(Utility::formatString("%d.", index + 1)), kRightBottom, columnX(body(), kRankShare), y);
  place(parent, label(name), kLeftBottom, columnX(body(), kNameShare), y);
  place(parent, label(levelText), kRightBottom, columnX(body(), kLevelShare), y);
  place(parent, label(scoreText), kRightBottom, static_cast<int>(scoreRight(body()->contentSize().width)), y);
  return r;
}

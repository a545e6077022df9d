/*
 * Shows a dialog with a loading text, then swaps that text for a scrolling score table or an error
 * text. show builds the frame and must come first, because the reply handler measures the table
 * from the content size set there. showFinish sends the request, and onGetHighScoreCompleted
 * handles its outcome. Header and rows share the same column positions and row height, which keeps
 * them aligned.
 */
#include "online/HighScoreDialog.h"

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "engine/scene/DrawNode.h"
#include "engine/text/TtfLabel.h"
#include "online/GameServer.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/SpriteUtil.h"
#include "ui/ViewContainer.h"

using quorvane::ScreenSolution;
using quorvane::SpriteUtil;
using quorvane::Utility;

namespace {

int designX(float x) { return static_cast<int>(ScreenSolution::getWidthByDesign(x)); }

int rowHeight() { return static_cast<int>(ScreenSolution::getWidthByDesign(HighScoreDialog::kRowHeight)); }

// A label that could not be created is skipped, leaving its cell empty without disturbing the
// other columns.
void place(engine::Node* parent, engine::Node* label, engine::Vec2 anchor, int x, int y) {
  if (!label) return;
  label->setAnchor(anchor);
  label->setScale(ScreenSolution::getScaleFitByStd());
  label->setPosition(static_cast<float>(x), static_cast<float>(y));
  parent->add(label);
}

// The anchor decides which edge of the text x refers to: rank, level and score end at their x, so
// digits line up on the right, while names start at theirs.
constexpr engine::Vec2 kRightBottom{1, 0};
constexpr engine::Vec2 kLeftBottom{0, 0};

}  // namespace

HighScoreDialog* HighScoreDialog::create() { return engine::makeNode<HighScoreDialog>(); }

void HighScoreDialog::show() {
  const quorvane::SizeF size = ScreenSolution::getSizeByWidthDesign(540, 480);
  const float w = size.width, h = size.height;
  const float fit = ScreenSolution::getScaleFitByStd();
  if (LabelBmEx* title = LabelBmEx::createKey("highscore_title")) {
    title->setAnchor({0.5f, 0.5f});
    title->setScale(fit);
    // The centre lies one title height below the top edge, which leaves half a title height free
    // above the text.
    title->setPosition(w / 2, h - SpriteUtil::displaySize(title).height);
    body()->add(title);
  }
  status_ = LabelBmEx::createKey("loading", ScreenSolution::getWidthByDesign(500),
                                 LabelBmEx::Align::Center);
  // Kept in a member because the reply handler has to replace or remove this text later.
  if (status_) {
    status_->setAnchor({0.5f, 0.5f});
    status_->setPosition(w / 2, h / 2);
    body()->add(status_);
  }
  if (Button* close = addMenuItemFrame(kCloseTag, "btn_bg_circlered.psd", "icon_delete.psd")) {
    close->setScale(fit);
    close->setPosition(w, h - ScreenSolution::getHeightByDesign(45));
  }
  // onGetHighScoreCompleted reads this size back to lay out the table.
  body()->setContentSize(size);
  doShow(kCenter);
}

void HighScoreDialog::showFinish() {
  quorvane::AppCore* core = quorvane::AppCore::current();
  GameServer* server = core ? core->gameServer() : nullptr;
  // Without a server the handler is called directly with null, so the user sees the network error
  // instead of an endless loading text.
  if (!server) {
    onGetHighScoreCompleted(nullptr);
    return;
  }
  server->getHighScore(this, quorvane::callbackO(&HighScoreDialog::onGetHighScoreCompleted));
}

void HighScoreDialog::onGetHighScoreCompleted(engine::Ref* reply) {
  // The cast gives null both for a failed request and for an object of another type, so both end
  // in the error text.
  auto* pack = dynamic_cast<HighScoresPack*>(reply);
  if (!pack) {
    LabelBmEx* error = LabelBmEx::createKey("network_error", ScreenSolution::getWidthByDesign(500),
                                            LabelBmEx::Align::Center);
    // The error text takes over as status_, so a later good reply can still remove it.
    status_ = SpriteUtil::replaceNode(status_, error);
    return;
  }
  if (list_) return;  // the table is built once
  if (status_) status_->removeFromParent(true);
  // Cleared because the removed label may already be freed.
  status_ = nullptr;

  const quorvane::SizeF size = body()->contentSize();
  const float w = size.width;
  // The top 90 design units are kept for title and header. The header row stands on this height
  // and the list fills the space from 0 up to it.
  const float v = size.height - ScreenSolution::getHeightByDesign(90);
  const int r = createRowHeader(body(), static_cast<int>(v), "highscore_name", "highscore_level",
                                "highscore_score");

  engine::DrawNode* stencil = engine::DrawNode::create();
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  list_ = ViewContainer::create({w, v});
  if (!stencil || !clip || !list_) return;
  // Rows are drawn only inside this rectangle, so scrolled rows do not run over the header; the
  // lowest 5 units stay free as well.
  stencil->drawPolygon({{0, 5}, {w, 5}, {w, v}, {0, v}}, {255, 255, 255, 255});
  clip->setAnchor({0, 0});
  clip->setPosition(0, 0);
  clip->setContentSize({w, v});
  // The header was added to the body itself, outside the clip, so it stays in place while the list
  // scrolls.
  body()->add(clip);
  list_->setAnchor({0, 0});
  list_->setIgnoresAnchor(false);
  list_->setPosition(0, 0);
  list_->registTouchHandle(true);
  clip->add(list_);

  const size_t count = pack->count();
  for (size_t i = 0; i < count; ++i) {
    const HighScoreModel* row = pack->row(i);
    createRow(list_, static_cast<int>(i), row->name(), Utility::toString(row->level()),
              Utility::toString(row->highScore()));
  }
  // Tall enough for the whole table, not just the visible part: 20 rows of 40 give 800.
  list_->setViewRect({{0, 0}, {w, static_cast<float>(count) * static_cast<float>(r)}});
  // Row 0 just below the top of the list area, the rest running downward.
  const float up = static_cast<float>(static_cast<int>(v - static_cast<float>(r)));
  // With v = 390 and r = 40 the shift is 350: row 0 moves from 0 to 350 and fills the space up to
  // 390, and row 1 moves from -40 to 310. It must run once, after the last row is added.
  for (engine::Node* child : list_->children()) child->setY(child->y() + up);
}

int HighScoreDialog::createRowHeader(engine::Node* parent, int y, const char* nameKey,
                                     const char* levelKey, const char* scoreKey) {
  // Uses the same x values and anchors as createRow; a column moved in one must be moved in the
  // other.
  place(parent, LabelBmEx::createText(kRankHeader), kRightBottom, designX(kRankX), y);
  place(parent, LabelBmEx::createKey(nameKey), kLeftBottom, designX(kNameX), y);
  place(parent, LabelBmEx::createKey(levelKey), kRightBottom, designX(kLevelX), y);
  place(parent, LabelBmEx::createKey(scoreKey), kRightBottom, designX(kScoreX), y);
  return rowHeight();
}

int HighScoreDialog::createRow(engine::Node* parent, int index, const std::string& name,
                               const std::string& levelText, const std::string& scoreText) {
  const int r = rowHeight();
  // Zero or negative, since y grows upward; the caller lifts the rows into view once they all
  // exist.
  const int y = -r * index;
  const float font = ScreenSolution::getFontSizeStd();
  auto label = [font](const std::string& text) {
    engine::TtfLabel* l = engine::TtfLabel::create(text, kRowFont, font, 0, engine::TextAlign::Left);
    if (l) l->setColor(kRowColor);
    return l;
  };
  // The index counts from 0 but ranks from 1, so row 0 shows "1.".
  place(parent, label(Utility::formatString("%d.", index + 1)), kRightBottom, designX(kRankX), y);
  place(parent, label(name), kLeftBottom, designX(kNameX), y);
  place(parent, label(levelText), kRightBottom, designX(kLevelX), y);
  place(parent, label(scoreText), kRightBottom, designX(kScoreX), y);
  return r;
}

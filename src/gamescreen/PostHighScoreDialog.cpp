/*
 * Shows a connecting message, posts the stored record of a level and swaps the message for the
 * outcome. The level has to be set before showFinish(), which looks the record up by it. Both ways
 * end in onPostFinish(): it is called at once with null when nothing can be sent, and otherwise
 * goes to the server as the callback.
 */
#include "gamescreen/PostHighScoreDialog.h"

#include "core/AppCore.h"
#include "core/LevelModel.h"
#include "core/ScreenSolution.h"
#include "online/GameServer.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/SpriteUtil.h"

using quorvane::ScreenSolution;
using quorvane::SpriteUtil;

namespace {

// Wrapped inside the frame: the longer answers would run past its edges.
LabelBmEx* statusText(const char* key) {
  // The 480 matches the body width in show(). Less 20 on each side, that leaves 440 design units
  // for the text, so the two widths have to change together.
  const float width = ScreenSolution::getHeightByDesign(480) - 2 * ScreenSolution::getHeightByDesign(20);
  return LabelBmEx::createKey(key, width, LabelBmEx::Align::Center);
}

}  // namespace

PostHighScoreDialog* PostHighScoreDialog::create() { return engine::makeNode<PostHighScoreDialog>(); }

void PostHighScoreDialog::show() {
  const float w = ScreenSolution::getHeightByDesign(480);
  const float fit = ScreenSolution::getScaleFitByStd();
  const float y0 = ScreenSolution::getHeightByDesign(60);
  status_ = statusText("connecting");
  if (status_) {
    status_->setAnchor({0.5f, 0.5f});
    status_->setPosition(w / 2, y0);
    body()->add(status_);
  }
  const float y1 = y0 + ScreenSolution::getHeightByDesign(60);
  float y2 = y1;
  if (LabelBmEx* title = LabelBmEx::createKey("posthighscore_title")) {
    title->setAnchor({0.5f, 0});
    title->setScale(fit);
    title->setPosition(w / 2, y1);
    body()->add(title);
    y2 = y1 + SpriteUtil::displaySize(title).height + ScreenSolution::sysPadding;
  }
  if (Button* close = addMenuItemFrame(kCloseTag, "btn_bg_circlered.psd", "icon_delete.psd")) {
    close->setScale(fit);
    close->setPosition(w - ScreenSolution::getHeightByDesign(50), y2);
  }
  body()->setContentSize({w, y2});
  doShow(kCenter);
}

void PostHighScoreDialog::showFinish() {
  quorvane::AppCore* core = quorvane::AppCore::current();
  GameServer* server = core ? core->gameServer() : nullptr;
  // Keeps the record alive past the frame's release pool.
  engine::RefPtr<LevelModel> record(quorvane::AppCore::Setting.getLevelInfo(level_));
  // Without a saved record there is no score to post.
  if (!server || !record) {
    // Ends like a failed request, so the player reads the error text instead of waiting on the
    // connecting message.
    onPostFinish(nullptr);
    return;
  }
  server->postHighScore(record->level(), static_cast<int>(record->score()), this,
                        quorvane::callbackO(&PostHighScoreDialog::onPostFinish));
}

void PostHighScoreDialog::onPostFinish(engine::Ref* reply) {
  // A null reply or one of another type gives a null pack and counts as an error, just like a pack
  // that reports no success.
  auto* pack = dynamic_cast<PostHighScorePack*>(reply);
  const char* key = pack && pack->success() ? "posthighscore_succ" : "posthighscore_error";
  // The label is replaced, so status_ has to take the node that comes back.
  status_ = SpriteUtil::replaceNode(status_, statusText(key));
}

/*
 * Supplies the rows and buttons of the won-level dialog to the shared result builder. The coins
 * and bonus have to be set before show(), which copies them into the rows.
 */
#include "gamescreen/LevelCompleteDialog.h"

#include "engine/scene/Sprite.h"
#include "ui/LabelBmEx.h"

LevelCompleteDialog* LevelCompleteDialog::create() { return engine::makeNode<LevelCompleteDialog>(); }

void LevelCompleteDialog::score(long coins, long bonus) {
  coins_ = coins;
  bonus_ = bonus;
  setScore(coins + bonus);
}

void LevelCompleteDialog::show() {
  auto icon = [](const char* frame) { return engine::Sprite::createWithFrameName(frame); };
  // The total stands last because the builder lets the last row count up.
  showResult("levelcomplete_title",
             {{"levelresult_coins", coins_}, {"levelcomplete_bonus", bonus_}, {"levelresult_total", score()}},
             {{kLevelsTag, "btn_bg_circle.psd", icon("icon_level.psd")},
              {kReplayTag, "btn_bg_circle.psd", icon("icon_refresh.psd")},
              {kNextTag, "btn_bg_circle.psd", icon("icon_next.psd")}},
             {{kPostTag, "btn_bg_rect.psd", LabelBmEx::createKey("levelcomplete_post_highscore")}});
}

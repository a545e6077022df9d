/*
 * Gives the score as the only row, which makes it the one that counts up from 0; the empty last
 * list means no text button underneath.
 */
#include "gamescreen/LevelUncompleteDialog.h"

#include "engine/scene/Sprite.h"

LevelUncompleteDialog* LevelUncompleteDialog::create() { return engine::makeNode<LevelUncompleteDialog>(); }

void LevelUncompleteDialog::show() {
  auto icon = [](const char* frame) { return engine::Sprite::createWithFrameName(frame); };
  showResult("leveluncomplete_title", {{"levelresult_coins", score()}},
             {{kLevelsTag, "btn_bg_circle.psd", icon("icon_level.psd")},
              {kReplayTag, "btn_bg_circle.psd", icon("icon_refresh.psd")}},
             {});
}

/*
 * Lays out the closing dialog in show: title, note and an empty row go into a column, and the two
 * buttons are then set where the column put that row. Presses are passed on as the dialog's
 * result.
 */
#include "gamescreen/GameEndDialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/ScreenSolution.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"

using quorvane::ScreenSolution;

GameEndDialog* GameEndDialog::create() { return engine::makeNode<GameEndDialog>(); }

void GameEndDialog::show() {
  const float H = ScreenSolution::getHeightByDesign(480);
  const float pad = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  // From the top: the title, the note (wrapped to the dialog), the buttons.
  ui::Column column(H, 2 * pad, pad);
  if (LabelBmEx* title = LabelBmEx::createKey("gameend_title")) {
    title->setScale(fit);
    column.add(title);
  }
  if (LabelBmEx* note = LabelBmEx::createKey("gameend_note", 0, LabelBmEx::Align::Center)) {
    note->setScale(fit);
    ui::wrapTo(note, H - 4 * pad);
    column.add(note);
  }
  engine::Node* row = engine::Node::create();
  std::vector<Button*> buttons;
  float width = 0, height = 0;
  for (const auto& [tag, icon] : {std::pair{kLevelsTag, "icon_level.psd"}, std::pair{kWebTag, "icon_web.psd"}}) {
    if (Button* b = addMenuItemFrame(tag, "btn_bg_circle.psd", icon)) {
      b->setScale(fit);
      buttons.push_back(b);
      // Each button takes its shown width and 4 pads: two of 100 with a pad of 10 make 280.
      width += ui::shownSize(b).width + 4 * pad;
      height = std::max(height, ui::shownSize(b).height);
    }
  }
  if (row) {
    row->setContentSize({width, height});
    column.add(row);
  }
  // Must run before the buttons are placed, since they read the row's position from its bounding
  // box.
  column.build(body());
  // The buttons are menu items: side by side where their row stands.
  if (row) {
    // Half of a button's 4 pads goes to its left, so the pair stands centred in the row.
    float x = row->boundingBox().minX() + 2 * pad;
    for (Button* b : buttons) {
      const float w = ui::shownSize(b).width;
      ui::place(b, ui::Anchor::Centre, engine::Rect{{x, row->boundingBox().minY()}, {w, height}});
      x += w + 4 * pad;
    }
  }
  doShow(kCenter);
}

void GameEndDialog::menuCallback(engine::Node* sender) { dialogResult(sender); }

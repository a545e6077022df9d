/*
 * Shows the levels on swipeable pages over backgrounds that follow the pager, and sorts each touch
 * into a tap or a swipe. init creates the two lists, then createContent fills the pager and
 * collects the level pages' menus in levelMenus_; the backgrounds follow, matched to pages by
 * index. Those menus take no touches themselves: the layer's touch methods pass them on, with
 * pressed_ naming the menu that holds the press. A completed tap arrives in menuCallback, and
 * pager movement in viewPagesUpdate.
 */
#include "screens/LevelLayer.h"

#include <algorithm>
#include <cmath>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "navigation/Navigation.h"
#include "online/GameAnalyticsCom.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SceneEx.h"
#include "ui/SpriteNum.h"
#include "ui/SpriteUtil.h"
#include "ui/SpriteUtility.h"
#include "ui/ViewPage.h"

using quorvane::AppCore;
using quorvane::PointF;
using quorvane::ScreenSolution;
using quorvane::SizeF;

namespace {

// Guards against a runaway grid, whatever the level count.
constexpr int kMaxButtonsPerPage = 100;
constexpr float kBackgroundGrowth = 0.3f;
constexpr uint8_t kCentredOpacity = 254;

}  // namespace

LevelLayer* LevelLayer::create(engine::Size size) { return engine::makeNode<LevelLayer>(size); }

LevelLayer::~LevelLayer() = default;

// Counts the entries of the saved list; a missing list counts as 0, which leaves level 1 unlocked.
int LevelLayer::completedLevels() {
  engine::RefArray* list = AppCore::Setting.levelModels();
  return list ? static_cast<int>(list->count()) : 0;
}

bool LevelLayer::init(engine::Size size) {
  if (!LayerEx::init(size)) return false;
  // Both lists have to exist before createContent, whose pages add their menus to levelMenus_.
  levelMenus_ = engine::RefArray::create();
  backgrounds_ = engine::RefArray::create();
  createContent(size);
  if (!pager_) return false;

  const int pages = static_cast<int>(pager_->getPages()->count());
  for (int i = 0; i < pages && i < kMaxBackgrounds; ++i) {
    engine::Sprite* bg = engine::Sprite::createWithImage(
        ScreenSolution::getImgStd(quorvane::Utility::formatString("level%d.png", i)));
    // Stops at the first image that fails, so the list has no holes and index i still means page
    // i.
    if (!bg) break;
    bg->setScale(ScreenSolution::getScaleFillByDesign());
    bg->setAnchor({0.5f, 0.5f});
    bg->setPosition(ScreenSolution::getPointByDesign(400, 240));
    bg->setVisible(i == 0);
    // Each later background lies beneath the one before it, so page 0's picture uncovers page 1's
    // as it fades.
    add(bg, -1 - i);
    backgrounds_->add(bg);
  }

  const float fit = ScreenSolution::getScaleFitByStd();
  if (Button* back = addMenuItemFrame(kBackTag, "btn_bg_circle.psd", "icon_back.psd")) {
    back->setScale(fit);
    ui::placeKeepingAnchor(back, ui::Anchor::BottomLeft, size, ui::edgeButtonMargin());
  }
  if (Button* coins = addMenuItemFrame(kGetCoinsTag, "btn_bg_circle.psd", "icon_coin0.psd")) {
    coins->setScale(fit);
    ui::placeKeepingAnchor(coins, ui::Anchor::BottomRight, size, ui::edgeButtonMargin());
  }
  // The badge is built from the coins button, found by tag, so that button has to be in the menu
  // already.
  if (engine::Sprite* badge = SpriteUtility::createCoinBadge(menu()->childByTag(kGetCoinsTag))) {
    add(badge);
    coinInfo_ = badge;
  }
  setKeysEnabled(true);
  // Below the corner buttons' menu (drawn after this layer), above the pages.
  setTouchEnabled(true, true);
  return true;
}

void LevelLayer::createContent(SizeF size) {
  pager_ = ViewPage::create(size);
  if (!pager_) return;
  pager_->setCallBack(this, quorvane::callbackND(&LevelLayer::viewPagesUpdate));
  pager_->setAnchor({0, 0});
  pager_->setPosition(0, 0);
  pager_->dotAreaHeight(static_cast<int>(ScreenSolution::getHeightByDesign(40)));
  add(pager_);

  int level = 1;
  // createContentPage moves level past the buttons it made. The page limit also ends the loop when
  // a page fails and level stands still.
  for (int page = 0; level <= kLevelCount && page < kMaxLevelPages; ++page) {
    pager_->addPage(createContentPage(ScreenSolution::getPointFitByDesign(400 + 800.0f * page, 240), level));
  }
  for (int i = 0; i < kComingSoonPages; ++i) {
    // Starts at 1200, one page width after a single level page at 400. This fits because 28 levels
    // fill the 7 by 4 grid exactly; more levels would put a second level page at 1200 as well.
    pager_->addPage(createContentPageCommingSoon(ScreenSolution::getPointFitByDesign(1200 + 800.0f * i, 240)));
  }
}

engine::Node* LevelLayer::createContentPage(PointF position, int& level) {
  engine::Layer* page = engine::Layer::create();
  engine::Menu* menu = engine::Menu::create();
  if (!page || !menu) return nullptr;
  page->setAnchor({0.5f, 0.5f});
  page->setContentSize(ScreenSolution::getSizeFitByDesign(540, 270));
  page->setPosition(position);
  page->setIgnoresAnchor(false);
  menu->setAnchor({0, 0});
  menu->setPosition(0, 0);
  // The layer routes touches to it, so it can tell a tap from a swipe.
  menu->setTouchEnabled(false);
  page->add(menu);
  levelMenus_->add(menu);

  const int completed = completedLevels();
  const float fit = ScreenSolution::getScaleFitByStd();
  // The grid fills the page, which is the panel drawn in the background:
  // every button stands inside it, shrunk a little where the cells are small.
  const SizeF area = page->contentSize();
  const SizeF cell{area.width / kColumns, area.height / kRows};
  for (int made = 0; made < kMaxButtonsPerPage && level <= kLevelCount; ++made) {
    Button* button =
        Button::create("btn_bg_circle.psd", [this](engine::MenuItem* s) { menuCallback(s); });
    if (!button) break;
    const bool open = unlocked(level, completed);
    // The buttons share kLevelTag, so this value is what tells menuCallback which level was
    // pressed.
    button->value(level);
    button->setTag(kLevelTag);
    const float side = std::max(button->contentSize().width, button->contentSize().height);
    // The cell's shorter side sets the limit: an area of 540 by 270 has cells of about 77.1 by
    // 67.5, so a button's longer side is at most 0.88 * 67.5 = 59.4.
    button->setScale(std::min(fit, 0.88f * std::min(cell.width, cell.height) / side));
    const int col = made % kColumns, row = made / kColumns;
    // Centres the button in its cell, counting rows from the top. The tenth button, made = 9, has
    // col 2 and row 1, so it stands 2.5 cells from the left and 1.5 from the top.
    button->setPosition((static_cast<float>(col) + 0.5f) * cell.width,
                        area.height - (static_cast<float>(row) + 0.5f) * cell.height);
    menu->addItem(button, 0, kLevelTag);
    engine::Node* face = open ? static_cast<engine::Node*>(SpriteNum::create(level))
                              : static_cast<engine::Node*>(engine::Sprite::createWithFrameName("icon_lock.psd"));
    if (face) {
      face->setAnchor({0.5f, 0.5f});
      button->addChild(face);
    }
    // A locked level is greyed: it cannot be played yet.
    if (!open) button->tint(kLockedTint);
    ++level;
    if (row == kRows - 1 && col == kColumns - 1) break;
  }
  return page;
}

engine::Node* LevelLayer::createContentPageCommingSoon(PointF position) {
  engine::Layer* page = engine::Layer::create();
  if (!page) return nullptr;
  page->setAnchor({0.5f, 0.5f});
  page->setContentSize(ScreenSolution::getSizeFitByDesign(540, 270));
  page->setPosition(position);
  page->setIgnoresAnchor(false);
  if (LabelBmEx* text = LabelBmEx::createKey("commingsoon")) {
    text->setAnchor({0.5f, 0.5f});
    text->setPosition(ScreenSolution::getPointByDesign(270, 135));
    page->add(text);
  }
  return page;
}

// Sets each background from how far its page's centre is from the pager's middle. A page sliding
// left grows and fades its picture, while one coming from the right waits at normal size beneath.
// With w = 800 and a page at x = 200, d is 200 and f 0.25, giving scale 1.075 * s and opacity 190;
// the next page at 1000 is 600 away, so its background is already visible.
void LevelLayer::viewPagesUpdate(engine::Node*, void* data) {
  if (!data || *static_cast<int*>(data) != ViewPage::kMoved || !pager_) return;
  const float w = pager_->contentSize().width;
  const float h = 0.5f * w;
  engine::RefArray* pages = pager_->getPages();
  const size_t n = pages->count();
  const size_t m = backgrounds_->count();
  const float s = ScreenSolution::getScaleFillByDesign();
  for (size_t i = 0; i < m && i < n; ++i) {
    auto* page = static_cast<engine::Node*>(pages->at(i));
    auto* bg = static_cast<engine::Node*>(backgrounds_->at(i));
    const float px = static_cast<float>(quorvane::Utility::round(page->x()));
    // Left of the middle. The last background has nothing beneath it to uncover, so it stays
    // opaque until its page is a full width away.
    if (px < h) {
      const float d = h - px;
      if (d >= w) {
        bg->setScale(s * (1 + kBackgroundGrowth));
        bg->setOpacity(0);
        bg->setVisible(false);
      } else if (i == m - 1) {
        bg->setScale(s);
        bg->setOpacity(255);
        bg->setVisible(true);
      } else {
        const float f = d / w;
        bg->setScale(s * (1 + kBackgroundGrowth * f));
        bg->setOpacity(static_cast<uint8_t>((1 - f) * kCentredOpacity));
        bg->setVisible(true);
      }
    } else {
      // At or right of the middle. A page exactly centred lands here with opacity 254, the value
      // the fade starts from, so there is no jump between the branches.
      const float d = px - h;
      bg->setScale(s);
      bg->setOpacity(kCentredOpacity);
      bg->setVisible(d < w);
    }
  }
}

void LevelLayer::menuCallback(engine::Node* sender) {
  LayerEx::menuCallback(sender);
  if (!sender) return;
  switch (sender->tag()) {
    case kBackTag:
      onKeyBackClicked();
      break;
    case kLevelTag: {
      auto* button = dynamic_cast<Button*>(sender);
      // Locked buttons can still be pressed, so the check is made here, with the completed count
      // read anew.
      if (!button || !unlocked(button->value(), completedLevels())) return;
      navigation::playLevel(button->value());
      break;
    }
    case kGetCoinsTag:
      showGetCoinsDialog();
      break;
    default:
      break;
  }
}

void LevelLayer::onKeyBackClicked() {
  LayerEx::onKeyBackClicked();
  SceneEx* scene = SceneEx::currentScene();
  if (!scene) return;
  // The corner back button comes through here as well. An open coins dialog is closed by its own
  // result method, which also refreshes the badge; any other dialog is left open.
  DialogBase* open = scene->getCurrentDialog();
  if (!open) {
    navigation::home();
    return;
  }
  if (open->tag() == kGetCoinsDialog) showGetCoinsDialog_dialogResult(open, nullptr);
}

void LevelLayer::showGetCoinsDialog() {
  SceneEx* scene = SceneEx::currentScene();
  // One dialog at a time: a second request while one is open does nothing.
  if (!scene || scene->getCurrentDialog()) return;
  GetCoinsOptionDialog* dialog = GetCoinsOptionDialog::create();
  if (!dialog) return;
  ui::openDialog(dialog, kGetCoinsDialog, this, &LevelLayer::showGetCoinsDialog_dialogResult);
  AppCore::GA.submitEventDesign("OpenGetCoins", static_cast<float>(AppCore::Setting.coins()), "Home");
}

void LevelLayer::showGetCoinsDialog_dialogResult(engine::Node*, void*) {
  SceneEx* scene = SceneEx::currentScene();
  auto* dialog = scene ? dynamic_cast<GetCoinsOptionDialog*>(scene->getCurrentDialog()) : nullptr;
  // isCoinsChange has to be read before closeDlg ends the dialog. The arguments go unused, which
  // lets the back key call this method with a null.
  if (dialog && dialog->isCoinsChange() && coinInfo_) {
    if (engine::Sprite* fresh = SpriteUtility::createCoinBadge(menu()->childByTag(kGetCoinsTag)))
      coinInfo_ = quorvane::SpriteUtil::replaceNode(coinInfo_, fresh);
  }
  SceneEx::closeDlg();
}

// --- touches: a tap on a level versus a swipe of the pages ---------------------

engine::Menu* LevelLayer::pressedMenuNode() const {
  // Null when no menu holds the press; callers rely on that to skip the menu.
  if (pressed_ < 0 || static_cast<size_t>(pressed_) >= levelMenus_->count()) return nullptr;
  return static_cast<engine::Menu*>(levelMenus_->at(static_cast<size_t>(pressed_)));
}

bool LevelLayer::onTouchBegan(const engine::Touch& touch) {
  engine::RefPtr<LevelLayer> keep(this);
  pressed_ = -1;
  // The first menu to accept the touch owns the press.
  for (size_t i = 0; i < levelMenus_->count(); ++i) {
    if (static_cast<engine::Menu*>(levelMenus_->at(i))->onTouchBegan(touch)) {
      pressed_ = static_cast<int>(i);
      break;
    }
  }
  // The pager hears of the touch even when a button took it, so a swipe can start on a button.
  if (pager_) pager_->onTouchBegan(touch);
  return true;
}

void LevelLayer::onTouchMoved(const engine::Touch& touch) {
  engine::RefPtr<LevelLayer> keep(this);
  const engine::Vec2 d = touch.location - touch.start;
  // Measured from where the touch began, not from the last move. Past sysDTouch the button press
  // is cancelled and forgotten, so the release cannot start a level, and coming back within the
  // distance does not restore it.
  if (std::sqrt(d.x * d.x + d.y * d.y) > ScreenSolution::sysDTouch) {
    if (engine::Menu* menu = pressedMenuNode()) menu->onTouchCancelled(touch);
    pressed_ = -1;
    if (pager_) pager_->onTouchMoved(touch);
  } else if (engine::Menu* menu = pressedMenuNode()) {
    menu->onTouchMoved(touch);
  }
}

void LevelLayer::onTouchEnded(const engine::Touch& touch) {
  // Ending a tap can run menuCallback and leave this screen; the reference keeps the layer alive
  // for the lines after it.
  engine::RefPtr<LevelLayer> keep(this);
  if (engine::Menu* menu = pressedMenuNode()) menu->onTouchEnded(touch);
  pressed_ = -1;
  if (pager_) pager_->onTouchEnded(touch);
}

void LevelLayer::onTouchCancelled(const engine::Touch& touch) {
  if (engine::Menu* menu = pressedMenuNode()) menu->onTouchCancelled(touch);
  pressed_ = -1;
}

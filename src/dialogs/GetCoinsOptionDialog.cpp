/*
 * Builds the dialog of coin offers and pays out the ones taken. show() stacks the balance and the
 * option rows, and addOption() wires each row's tap to menuCallbackFree() or, for the gift code,
 * to menuCallback(). A social row pays at once; a video pays later through a listener registered
 * with the core, which the destructor takes off again. The gift dialog credits its own coins, so
 * here the balance is only redrawn. coinsChanged_ tells the opener, through isCoinsChange(), that
 * the balance display needs a refresh.
 */
#include "dialogs/GetCoinsOptionDialog.h"

#include <algorithm>
#include <vector>

#include "core/Ads.h"
#include "core/AppCore.h"
#include "core/DeploymentSettings.h"
#include "core/ScreenSolution.h"
#include "device/UtilityOs.h"
#include "dialogs/GiftCodeDialog.h"
#include "dialogs/MsgDialog.h"
#include "engine/base/Boxed.h"
#include "engine/base/RefArray.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "online/GameAnalyticsCom.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SceneEx.h"
#include "ui/SpriteUtil.h"
#include "ui/SpriteUtility.h"
#include "ui/ViewUtility.h"

using quorvane::AppCore;
using quorvane::DeploymentSettings;
using quorvane::ScreenSolution;

GetCoinsOptionDialog* GetCoinsOptionDialog::create() {
  return engine::makeNode<GetCoinsOptionDialog>();
}

GetCoinsOptionDialog::~GetCoinsOptionDialog() {
  // A reward arriving after this dialog is gone must not reach it.
  AppCore* core = AppCore::current();
  while (core) {
    quorvane::Listener* video = core->getListener(kVideoListenerTag);
    // A listener under this tag that belongs to another object ends the loop and stays registered.
    if (!video || video->obj() != this) break;
    core->removeListener(kVideoListenerTag);
  }
}

namespace {

// The dialog's width: wide enough for long translations, never past the window.
float dialogWidth() {
  const float W = engine::Director::get().windowSize().width;
  return std::min(W - 2 * ScreenSolution::sysMargin, ScreenSolution::getHeightByDesign(600));
}

// Used both for the gap show() reserves and for the least height of a row in createItem(), so the
// two change together.
float rowHeight() { return ScreenSolution::getHeightByDesign(78); }

}  // namespace

void GetCoinsOptionDialog::show() {
  const float w = dialogWidth();
  const float P = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  const float rowWidth = w - 2 * P;
  // The balance on top, then the options.
  ui::Column column(w, P, P);
  engine::Sprite* coins = SpriteUtility::createCoinInfo1();
  if (coins) coins->setScale(1.5f * fit);
  // The balance's row is as tall as the close button beside it.
  const float coinsHeight = std::max(ScreenSolution::getHeightByDesign(60), 1.5f * fit * 30);
  column.space(coinsHeight);
  // From the top: the social page (its row stays reserved even when both
  // rewards were taken), the video when one is ready, the gift code.
  Button* social = nullptr;
  // At most one social row is offered. Taking it only hides the row, so the second page appears
  // the next time the dialog is shown.
  if (!AppCore::Setting.likeFacebook()) {
    social = addOption(kFacebookTag, "icon_facebook.psd", "iap_likeface", kSocialReward, rowWidth);
  } else if (!AppCore::Setting.followTwitter()) {
    social = addOption(kTwitterTag, "icon_twitter.psd", "iap_followtwitter", kSocialReward, rowWidth);
  }
  if (social) {
    column.add(social);
  } else {
    column.space(rowHeight() + P);
  }
  // An amount of 0 gives the row no coin badge. Availability is asked again on the tap, as it may
  // have changed by then.
  if (Ads::isAvailableMovie()) column.add(addOption(kVideoTag, "icon_movie.psd", "iap_movie", 0, rowWidth));
  column.add(addOption(kGiftTag, "icon_gift.psd", "iap_redeem", 0, rowWidth));
  // The balance is placed after the build because the total height is known only once the rows are
  // in. With height 400, P 10 and coinsHeight 60 its centre lies at 400 - 10 - 30 = 360.
  const engine::Size size = column.build(body());
  if (coins) {
    // The balance's icon ends at its origin and the number follows it.
    coins->setAnchor({0.5f, 0.5f});
    coins->setPosition(w / 2, size.height - P - coinsHeight / 2);
    body()->add(coins);
    coinInfo_ = coins;
  }
  ui::addCloseButton(this, kCloseTag);
  doShow(kCenter);
}

Button* GetCoinsOptionDialog::addOption(int tag, const char* icon, const char* key, int coins, float width) {
  engine::Node* face = createItem(icon, key, coins, width);
  // Every tag but the gift one goes to menuCallbackFree(); a new option needs a case in its
  // switch, or tapping it does nothing.
  const bool free = tag != kGiftTag;
  Button* item = face ? Button::create(face, nullptr,
                                       [this, free](engine::MenuItem* s) {
                                         if (free)
                                           menuCallbackFree(s);
                                         else
                                           menuCallback(s);
                                       })
                      : nullptr;
  // A row whose face or button could not be made is left out of the menu.
  if (!item) return nullptr;
  item->setTag(tag);
  menu()->addItem(item, 0, tag);
  return item;
}

engine::Node* GetCoinsOptionDialog::createItem(const std::string& iconFrame, const std::string& textKey,
                                               int coins, float width) {
  const float fit = ScreenSolution::getScaleFitByStd();
  const float P = ScreenSolution::sysPadding;
  const float h0 = rowHeight();
  engine::Sprite* item = engine::Sprite::create();
  if (!item) return nullptr;
  engine::Sprite* icon = engine::Sprite::createWithFrameName(iconFrame);
  engine::Sprite* badge = coins > 0 ? SpriteUtility::createCoin(coins) : nullptr;
  if (badge) badge->setScale(fit);
  // The texts take what the icon and the badge leave, and wrap there.
  const float textLeft = h0;
  // With width 500, h0 78 and P 10, a badge 60 wide leaves 500 - 78 - 10 - 80 = 332 for the texts;
  // without a badge they get 402.
  const float textWidth = width - textLeft - P - (badge ? ui::shownSize(badge).width + 2 * P : P);
  LabelBmEx* title = LabelBmEx::createKey(textKey.c_str());
  // The description's key is derived from the title's: "iap_movie" looks up "iap_movie_des".
  const std::string des = textKey + "_des";
  LabelBmEx* text = LabelBmEx::createKey(des.c_str());
  ui::Column texts(textWidth, 0, 0);
  if (title) {
    title->setScale(0.7f * fit);
    ui::wrapTo(title, textWidth);
    texts.add(title, ui::Anchor::TopLeft);
  }
  if (text) {
    text->setScale(0.5f * fit);
    ui::wrapTo(text, textWidth);
    texts.add(text, ui::Anchor::TopLeft);
  }
  const engine::Size block = texts.size();
  // The band grows with its texts; it never shrinks below the artwork's row.
  const float h = std::max(h0, block.height + 2 * P);
  const int cap = static_cast<int>(ScreenSolution::getWidthD2S(25));
  engine::Sprite* bg = ViewUtility::viewLoopH("bg_cgray.psd", {width, h}, cap, cap);
  if (!bg) return nullptr;
  item->setContentSize({width, h});
  // Added first so that the texts, icon and badge are drawn over it.
  item->add(bg);
  engine::Node* holder = engine::Node::create();
  if (holder) {
    texts.build(holder);
    ui::place(holder, ui::Anchor::Left, engine::Rect{{textLeft, 0}, {textWidth, h}});
    item->add(holder);
  }
  if (icon) {
    icon->setScale(fit);
    ui::place(icon, ui::Anchor::Centre, engine::Rect{{0, 0}, {h0, h}});
    item->add(icon);
  }
  if (badge) {
    ui::place(badge, ui::Anchor::Right, item->contentSize(), 2 * P);
    item->add(badge);
  }
  return item;
}

void GetCoinsOptionDialog::addCoins(int amount) {
  AppCore::Setting.addCoins(amount);
  coinsChanged_ = true;
  // Made after the balance has changed. The old sprite is replaced, not updated, so coinInfo_ must
  // take the node that comes back. Without a display the coins are still credited.
  engine::Sprite* fresh = SpriteUtility::createCoinInfo1();
  if (coinInfo_ && fresh) coinInfo_ = quorvane::SpriteUtil::replaceNode(coinInfo_, fresh);
}

void GetCoinsOptionDialog::menuCallbackFree(engine::Node* sender) {
  if (!sender) return;
  const DeploymentSettings& deploy = DeploymentSettings::shared();
  switch (sender->tag()) {
    case kFacebookTag:
      os::UtilityOs::openUrl(deploy.facebookPage());
      AppCore::Setting.likeFacebook(1);
      break;
    case kTwitterTag:
      os::UtilityOs::openUrl(deploy.twitterPage());
      // Sent before the reward is added, so the event carries the balance from before the 300
      // coins.
      AppCore::GA.submitEventDesign("FollowTwitter", static_cast<float>(AppCore::Setting.coins()),
                                    "GetCoinsDialog");
      AppCore::Setting.followTwitter(1);
      break;
    case kVideoTag:
      if (!Ads::isAvailableMovie()) {
        showMsgDialog(AppCore::Language.getItem("playadsmovie_error"));
      } else if (Ads::playMovie()) {
        // Hidden only once a video has started; otherwise the row stays for another try.
        sender->setVisible(false);
        if (AppCore* core = AppCore::current()) {
          core->addListener(new quorvane::Listener(
              kVideoListenerTag, this, quorvane::callbackND(&GetCoinsOptionDialog::adsVideo_Completed)));
        }
      }
      // Skips the social reward below: a video's coins come through adsVideo_Completed().
      return;
    default:
      return;
  }
  // The reward comes with opening the page; nothing can check the like.
  sender->setVisible(false);
  addCoins(kSocialReward);
}

void GetCoinsOptionDialog::adsVideo_Completed(engine::Node*, void* data) {
  // The cast from void* checks nothing, so the sender must pass a RefArray. A null or empty array,
  // or a first element that is not an IntBox, pays nothing.
  auto* reward = static_cast<engine::RefArray*>(data);
  auto* amount = reward && !reward->empty() ? dynamic_cast<engine::IntBox*>(reward->at(0)) : nullptr;
  if (!amount) return;
  addCoins(amount->value());
}

void GetCoinsOptionDialog::menuCallback(engine::Node* sender) {
  if (sender && sender->tag() == kGiftTag) {
    showGetGiftDialog();
    return;
  }
  // The close button and a null sender both end up here and finish the dialog.
  dialogResult(sender);
}

void GetCoinsOptionDialog::showGetGiftDialog() {
  GiftCodeDialog* gift = GiftCodeDialog::create();
  if (!gift) return;
  ui::openDialog(gift, kGiftDialog, this, &GetCoinsOptionDialog::showGetGiftDialog_dialogResult);
}

void GetCoinsOptionDialog::showGetGiftDialog_dialogResult(engine::Node* sender, void*) {
  auto* gift = dynamic_cast<GiftCodeDialog*>(sender);
  // The gift dialog has already credited the coins; calling addCoins() here would pay them twice.
  // It is read before closeDlg(), which may end its life.
  if (gift && gift->isCoinsChange()) {
    coinsChanged_ = true;
    engine::Sprite* fresh = SpriteUtility::createCoinInfo1();
    if (coinInfo_ && fresh) coinInfo_ = quorvane::SpriteUtil::replaceNode(coinInfo_, fresh);
  }
  SceneEx::closeDlg();
}

void GetCoinsOptionDialog::showMsgDialog(const std::string& text) {
  MsgDialog* box = MsgDialog::createWithText(text, ScreenSolution::getWidthByDesign(450));
  if (!box) return;
  ui::openDialog(box, kMessageDialog, this, &GetCoinsOptionDialog::showMsgDialog_dialogResult);
}

// The message needs no follow-up, so the offers stay as they are.
void GetCoinsOptionDialog::showMsgDialog_dialogResult(engine::Node*, void*) {}

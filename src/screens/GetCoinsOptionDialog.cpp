/*
 * Lists the ways to earn free coins as a column of wide buttons, with a coin readout and a close
 * button above. addOption routes a press: the gift row opens the code dialog through menuCallback,
 * while the others go to menuCallbackFree. Page offers pay on the spot, a video pays later through
 * a listener on AppCore, and gift coins are booked by the gift dialog itself. All three paths set
 * coinsChanged_ and rebuild the readout.
 */
#include "screens/GetCoinsOptionDialog.h"

#include "core/Ads.h"
#include "core/AppCore.h"
#include "core/DeploymentSettings.h"
#include "core/ScreenSolution.h"
#include "device/UtilityOs.h"
#include "engine/base/Boxed.h"
#include "engine/base/RefArray.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "online/GameAnalyticsCom.h"
#include "screens/GiftCodeDialog.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/MsgDialog.h"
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
  // Each pass removes one listener under the tag, so several started videos are all cleared. The
  // loop stops when the tag has no listener, or when the one found belongs to another object.
  while (core) {
    quorvane::Listener* video = core->getListener(kVideoListenerTag);
    if (!video || video->obj() != this) break;
    core->removeListener(kVideoListenerTag);
  }
}

void GetCoinsOptionDialog::show() {
  const float W = engine::Director::get().windowSize().width;
  const float step = ScreenSolution::getWidthByDesign(90);
  const float x = ScreenSolution::getWidthByDesign(210);
  // Rows grow upwards by one step each. With a movie available they sit at 90, 180 and 270 design
  // units and the readout at 360; without one the column is a row shorter and the readout sits at
  // 270.
  float y = step;
  addOption(kGiftTag, "icon_gift.psd", "iap_redeem", 0, x, y);
  if (Ads::isAvailableMovie()) {
    y += step;
    addOption(kVideoTag, "icon_movie.psd", "iap_movie", 0, x, y);
  }
  y += step;
  // The row stays reserved even when both rewards were taken.
  if (!AppCore::Setting.likeFacebook()) {
    // Only one social offer is shown at a time: the second appears the next time the dialog is
    // built after the first was taken.
    addOption(kFacebookTag, "icon_facebook.psd", "iap_likeface", kSocialReward, x, y);
  } else if (!AppCore::Setting.followTwitter()) {
    addOption(kTwitterTag, "icon_twitter.psd", "iap_followtwitter", kSocialReward, x, y);
  }
  const float top = y + step;
  const float fit = ScreenSolution::getScaleFitByStd();
  if (engine::Sprite* coins = SpriteUtility::createCoinInfo1()) {
    coins->setScale(1.5f * fit);
    coins->setAnchor({0.5f, 0});
    coins->setPosition(W / 2, top);
    body()->add(coins);
    coinInfo_ = coins;
  }
  if (Button* close = addMenuItemFrame(kCloseTag, "btn_bg_circlered.psd", "icon_delete.psd")) {
    close->setScale(fit);
    close->setPosition(W - ScreenSolution::getWidthByDesign(50), top + ScreenSolution::getHeightByDesign(50));
  }
  body()->setContentSize({W, top + ScreenSolution::getHeightByDesign(50)});
  doShow(kCenter);
}

void GetCoinsOptionDialog::addOption(int tag, const char* icon, const char* key, int coins, float x,
                                     float y) {
  engine::Node* face = createItem(icon, key, coins);
  // Only the gift row goes to menuCallback. A new tag added here would be treated as free and
  // needs its own case in menuCallbackFree, whose default does nothing.
  const bool free = tag != kGiftTag;
  Button* item = face ? Button::create(face, nullptr,
                                       [this, free](engine::MenuItem* s) {
                                         if (free)
                                           menuCallbackFree(s);
                                         else
                                           menuCallback(s);
                                       })
                      : nullptr;
  if (!item) return;
  item->setScale(ScreenSolution::getScaleFitByStd());
  // The callbacks tell the offers apart by this tag alone.
  item->setTag(tag);
  item->setPosition(x, y);
  menu()->addItem(item, 0, tag);
}

engine::Node* GetCoinsOptionDialog::createItem(const std::string& iconFrame, const std::string& textKey,
                                               int coins) {
  const int c = static_cast<int>(ScreenSolution::getWidthD2S(25));
  engine::Sprite* bg = ViewUtility::viewLoopH(
      "bg_cgray.psd", {ScreenSolution::getWidthD2S(280), ScreenSolution::getWidthD2S(65)}, c, c);
  engine::Sprite* item = engine::Sprite::create();
  if (!bg || !item) return nullptr;
  bg->setScale(1.2f);
  // The box is measured after scaling, so everything below is placed in the size actually drawn.
  const engine::Size box = bg->boundingBox().size;
  const float w = box.width, h = box.height;
  item->setContentSize({w, h});
  item->add(bg);
  if (engine::Sprite* icon = engine::Sprite::createWithFrameName(iconFrame)) {
    icon->setAnchor({0.5f, 0.5f});
    icon->setPosition(h / 2, h / 2);
    item->add(icon);
  }
  // The icon takes a square of side h on the left and the coin badge one on the right. For a box
  // of 336 by 78 the title gets 180; the description gets 180 beside a badge and 258 without one.
  if (LabelBmEx* title = LabelBmEx::createKey(textKey.c_str(), w - 2 * h)) {
    title->setScale(0.7f);
    title->setAnchor({0, 0.5f});
    title->setPosition(h, 0.7f * h);
    item->add(title);
  }
  const std::string des = textKey + "_des";
  if (LabelBmEx* text = LabelBmEx::createKey(des.c_str(), coins >= 1 ? w - 2 * h : w - h)) {
    text->setScale(0.5f);
    text->setAnchor({0, 0.5f});
    text->setPosition(h, 0.3f * h);
    item->add(text);
  }
  if (coins > 0) {
    if (engine::Sprite* badge = SpriteUtility::createCoin(coins)) {
      badge->setAnchor({0.5f, 0.5f});
      badge->setPosition(w - h / 2, h / 2);
      item->add(badge);
    }
  }
  return item;
}

// Books a reward and refreshes the readout. The new sprite is created after the balance changes,
// and coinInfo_ must take the node returned by replaceNode, since the old one has been swapped
// out. If either sprite is missing, the coins still count.
void GetCoinsOptionDialog::addCoins(int amount) {
  AppCore::Setting.addCoins(amount);
  coinsChanged_ = true;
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
      // Submitted before the reward is added, so the event carries the balance from before it.
      AppCore::GA.submitEventDesign("FollowTwitter", static_cast<float>(AppCore::Setting.coins()),
                                    "GetCoinsDialog");
      AppCore::Setting.followTwitter(1);
      break;
    case kVideoTag:
      if (!Ads::isAvailableMovie()) {
        showMsgDialog(AppCore::Language.getItem("playadsmovie_error"));
      } else if (Ads::playMovie()) {
        // The offer is hidden only once playback has started, so a failed start leaves it
        // available for another try.
        sender->setVisible(false);
        if (AppCore* core = AppCore::current()) {
          core->addListener(new quorvane::Listener(
              kVideoListenerTag, this, quorvane::callbackND(&GetCoinsOptionDialog::adsVideo_Completed)));
        }
      }
      // Leaves without reaching the common reward below; a video pays only in adsVideo_Completed.
      return;
    default:
      return;
  }
  // The reward comes with opening the page; nothing can check the like.
  sender->setVisible(false);
  addCoins(kSocialReward);
}

void GetCoinsOptionDialog::adsVideo_Completed(engine::Node*, void* data) {
  auto* reward = static_cast<engine::RefArray*>(data);
  // The amount is expected as an IntBox in the first place of the array. A null pointer, an empty
  // array or another type pays nothing.
  auto* amount = reward && !reward->empty() ? dynamic_cast<engine::IntBox*>(reward->at(0)) : nullptr;
  if (!amount) return;
  addCoins(amount->value());
}

void GetCoinsOptionDialog::menuCallback(engine::Node* sender) {
  // The gift row keeps this dialog open beneath the new one; any other sender, null included, ends
  // it.
  if (sender && sender->tag() == kGiftTag) {
    showGetGiftDialog();
    return;
  }
  dialogResult(sender);
}

void GetCoinsOptionDialog::showGetGiftDialog() {
  GiftCodeDialog* gift = GiftCodeDialog::create();
  if (!gift) return;
  gift->registCallback(this, quorvane::callbackND(&GetCoinsOptionDialog::showGetGiftDialog_dialogResult));
  SceneEx::showDlg(gift, kGiftDialog);
}

void GetCoinsOptionDialog::showGetGiftDialog_dialogResult(engine::Node* sender, void*) {
  auto* gift = dynamic_cast<GiftCodeDialog*>(sender);
  // The gift dialog has already added its coins to the balance, so only the flag and the readout
  // are updated here. Calling addCoins would pay twice.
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
  box->registCallback(this, quorvane::callbackND(&GetCoinsOptionDialog::showMsgDialog_dialogResult));
  SceneEx::showDlg(box, kMessageDialog);
}

void GetCoinsOptionDialog::showMsgDialog_dialogResult(engine::Node*, void*) {}

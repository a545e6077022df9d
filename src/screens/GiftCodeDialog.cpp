/*
 * Takes a typed gift code, sends it to the game server and reports the outcome in a message box.
 * Control runs from the post button through the server request to onPostFinish, then to the
 * message and its callback. coinsChanged_ links the last two steps: after a success, closing the
 * message also closes this dialog, while after a failure the keyboard returns for another try.
 */
#include "screens/GiftCodeDialog.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/TextField.h"
#include "online/GameServer.h"
#include "online/GiftCodePack.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/MsgDialog.h"
#include "ui/SceneEx.h"
#include "ui/SpriteUtil.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;
using quorvane::SpriteUtil;

namespace {
constexpr const char* kFieldFont = "fonts/arial.ttf";
}

GiftCodeDialog* GiftCodeDialog::create() { return engine::makeNode<GiftCodeDialog>(); }

void GiftCodeDialog::show() {
  const float W = engine::Director::get().windowSize().width;
  const float P = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  const float y0 = ScreenSolution::getWidthByDesign(50);
  // Fallback for a missing post button; otherwise y1 is raised by the button's displayed height.
  float y1 = y0 + P;
  if (Button* post = addMenuItemFrame(kPostTag, "btn_bg_rect.psd", LabelBmEx::createKey("giftcode_post"))) {
    post->setScale(fit);
    post->setPosition(W / 2, y0);
    y1 = y0 + SpriteUtil::displaySize(post).height + P;
  }
  const float bandHeight = 2 * ScreenSolution::getFontSizeStd();
  float y2 = y1 + bandHeight + P;
  if (engine::ColorLayer* band = engine::ColorLayer::create({0, 0, 0, kBandOpacity}, W, bandHeight)) {
    band->setAnchor({0.5f, 0.5f});
    // Without this the band would disregard the centre anchor set above.
    band->setIgnoresAnchor(false);
    band->setPosition(W / 2, y1);
    body()->add(band);
    field_ = engine::TextField::create(AppCore::Language.getItem("giftcode_title"), kFieldFont,
                                       1.5f * ScreenSolution::getFontSizeStd());
    if (field_) {
      field_->setAnchor({0.5f, 0.5f});
      // These are coordinates inside the band, because the field is its child.
      field_->setPosition(W / 2, bandHeight / 2);
      field_->setColor({255, 255, 255});
      band->add(field_);
      field_->attachKeyboard();
    }
    y2 = y1 + SpriteUtil::displaySize(band).height + P;
  }
  if (Button* close = addMenuItemFrame(kCloseTag, "btn_bg_circlered.psd", "icon_delete.psd")) {
    close->setScale(fit);
    close->setPosition(ScreenSolution::getWidthByDesign(750), y2);
  }
  body()->setContentSize({W, y2});
  doShow(kCenter);
}

void GiftCodeDialog::menuCallback(engine::Node* sender) {
  // A null sender is the dialog's own call after a successful gift, not a button press. It must be
  // handled before the tag is read.
  if (!sender) {
    if (field_) field_->detachKeyboard();
    dialogResult(nullptr);
    return;
  }
  switch (sender->tag()) {
    case kPostTag: {
      const std::string code = field_ ? field_->string() : std::string();
      AppCore* core = AppCore::current();
      GameServer* server = core ? core->gameServer() : nullptr;
      if (server) {
        server->getGiftCode(code, this, quorvane::callbackO(&GiftCodeDialog::onPostFinish));
      } else {
        // With no server the null reply takes the same path as a refused code, so the player still
        // gets an error message.
        onPostFinish(nullptr);
      }
      break;
    }
    case kCloseTag:
      dialogResult(sender);
      break;
    default:
      break;
  }
}

std::string GiftCodeDialog::successText(const std::string& pattern, int coins) {
  // Not a printf format: the text comes from a language file.
  std::string text = pattern;
  const size_t at = text.find("%d");
  // Replaces only the first marker: "You got %d coins" with 200 becomes "You got 200 coins". A
  // pattern without one is returned unchanged.
  if (at != std::string::npos) text.replace(at, 2, quorvane::Utility::toString(coins));
  return text;
}

void GiftCodeDialog::onPostFinish(engine::Ref* reply) {
  // A reply for a dialog that was closed meanwhile has nothing to show.
  if (!running()) return;
  // The cast yields null for a null reply or another type, and both end in the error text.
  auto* pack = dynamic_cast<GiftCodePack*>(reply);
  std::string message;
  if (pack && pack->valid()) {
    // A gift never takes coins away; the balance saturates at the ceiling.
    AppCore::Setting.addCoins(std::max(0, pack->coins()));
    // Set before the message opens, because the message's callback reads it to choose between
    // closing and retrying.
    coinsChanged_ = true;
    message = successText(AppCore::Language.getItem("giftcode_succ"), pack->coins());
  } else {
    message = AppCore::Language.getItem("giftcode_error");
  }
  showMsgDialog(message);
}

void GiftCodeDialog::showMsgDialog(const std::string& text) {
  MsgDialog* box = MsgDialog::createWithText(text, ScreenSolution::getWidthByDesign(450));
  if (!box) return;
  box->registCallback(this, quorvane::callbackND(&GiftCodeDialog::showMsgDialog_dialogResult));
  SceneEx::showDlg(box, kMessageDialog);
}

void GiftCodeDialog::showMsgDialog_dialogResult(engine::Node*, void*) {
  if (coinsChanged_) {
    // The opener closes the message; the message's own close then takes
    // this dialog with it.
    menuCallback(nullptr);
    return;
  }
  // No gift was booked, so the player can go on typing in the same field.
  if (field_) field_->attachKeyboard();
}

#include "dialogs/GiftCodeDialog.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "dialogs/MsgDialog.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/TextField.h"
#include "online/GameServer.h"
#include "online/GiftCodePack.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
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
  const float w = std::min(W - 2 * ScreenSolution::sysMargin, ScreenSolution::getWidthByDesign(600));
  // From the top: the close button's row, the code field, the redeem button.
  ui::Column column(w, P, P);
  column.space(ScreenSolution::getHeightByDesign(60) * fit - P);
  const float bandHeight = 2 * ScreenSolution::getFontSizeStd();
  band_ = engine::ColorLayer::create({0, 0, 0, kBandOpacity}, w - 2 * P, bandHeight);
  if (band_) {
    field_ = engine::TextField::create(AppCore::Language.getItem("giftcode_title"), kFieldFont,
                                       1.5f * ScreenSolution::getFontSizeStd());
    if (field_) {
      field_->setColor({255, 255, 255});
      ui::place(field_, ui::Anchor::Centre, band_->contentSize());
      band_->add(field_);
      field_->attachKeyboard();
    }
    column.add(band_);
  }
  post_ = addMenuItemFrame(kPostTag, "btn_bg_rect.psd", LabelBmEx::createKey("giftcode_post"));
  if (post_) {
    post_->setScale(fit);
    column.add(post_);
  }
  column.build(body());
  ui::addCloseButton(this, kCloseTag);
  doShow(kCenter);
}

void GiftCodeDialog::showUnreachable() {
  // Said in the dialog itself: its one close button stays the way out.
  if (field_) field_->detachKeyboard();
  if (band_) band_->setVisible(false);
  if (post_) post_->setVisible(false);
  const engine::Size size = body()->contentSize();
  const float P = ScreenSolution::sysPadding;
  LabelBmEx* text = LabelBmEx::createKey("giftcode_unreachable");
  if (!text) return;
  text->setAlignment(LabelBmEx::Align::Center);
  text->setScale(0.8f * ScreenSolution::getScaleFitByStd());
  ui::wrapTo(text, size.width - 4 * P);
  const float top = band_ ? band_->boundingBox().maxY() : size.height - P;
  ui::place(text, ui::Anchor::Centre, engine::Rect{{0, P}, {size.width, top - P}});
  body()->add(text);
  unreachable_ = text;
}

void GiftCodeDialog::menuCallback(engine::Node* sender) {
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
  if (at != std::string::npos) text.replace(at, 2, quorvane::Utility::toString(coins));
  return text;
}

void GiftCodeDialog::onPostFinish(engine::Ref* reply) {
  // A reply for a dialog that was closed meanwhile has nothing to show.
  if (!running()) return;
  auto* pack = dynamic_cast<GiftCodePack*>(reply);
  std::string message;
  if (pack && pack->valid()) {
    // A gift never takes coins away; the balance saturates at the ceiling.
    AppCore::Setting.addCoins(std::max(0, pack->coins()));
    coinsChanged_ = true;
    message = successText(AppCore::Language.getItem("giftcode_succ"), pack->coins());
  } else if (pack) {
    message = AppCore::Language.getItem("giftcode_error");
  } else {
    showUnreachable();  // no answer at all: the server is down or out of reach
    return;
  }
  showMsgDialog(message);
}

void GiftCodeDialog::showMsgDialog(const std::string& text) {
  MsgDialog* box = MsgDialog::createWithText(text, ScreenSolution::getWidthByDesign(450));
  if (!box) return;
  ui::openDialog(box, kMessageDialog, this, &GiftCodeDialog::showMsgDialog_dialogResult);
}

void GiftCodeDialog::showMsgDialog_dialogResult(engine::Node*, void*) {
  if (coinsChanged_) {
    // The opener closes the message; the message's own close then takes
    // this dialog with it.
    menuCallback(nullptr);
    return;
  }
  if (field_) field_->attachKeyboard();
}

/*
 * Assembles coin displays, shop rows and language rows from frames, numbers and labels. A builder
 * creates its parts, returns null if a needed one is missing, and then places them. The two row
 * builders share a container sized to their scaled band, and they derive the positions inside it
 * from that container's width and height. The badge builds on the plain coin display, and the
 * small coin rows share one layout.
 */
#include "ui/SpriteUtility.h"

#include <algorithm>

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/scene/Sprite.h"
#include "ui/LabelBmEx.h"
#include "ui/SpriteNum.h"
#include "ui/ViewUtility.h"

using engine::Node;
using engine::Sprite;
using quorvane::ScreenSolution;
using quorvane::SizeF;

namespace {

int designCap(float units) { return static_cast<int>(ScreenSolution::getWidthD2S(units)); }

SizeF designSize(float w, float h) {
  return {ScreenSolution::getWidthD2S(w), ScreenSolution::getHeightD2S(h)};
}

// An empty sprite of the given content size holding `frame` at its origin.
Sprite* framedContainer(Sprite* frame) {
  // A missing frame gives a null box, so callers need to test only the box.
  Sprite* box = frame ? Sprite::create() : nullptr;
  if (!box) return nullptr;
  box->setContentSize(frame->boundingBox().size);
  box->add(frame);
  return box;
}

}  // namespace

Sprite* SpriteUtility::createCoinInfo() { return createCoinInfo(0); }

Sprite* SpriteUtility::createCoinBadge(const Node* button) {
  const float fit = ScreenSolution::getScaleFitByStd();
  const float half = button ? button->boundingBox().size.width * 0.5f : 0;
  // The badge is scaled by fit below, so the button's half width is divided by it first. A half
  // width of 60 with a fit of 2 adds 30 here, which shows as 60 again.
  Sprite* badge = createCoinInfo(half / fit + ScreenSolution::getWidthD2S(10));
  if (!badge) return nullptr;
  badge->setScale(fit);
  badge->setAnchor({1, 0.5f});
  if (button) badge->setPosition(button->position());
  return badge;
}

Sprite* SpriteUtility::createCoinInfo(float rightRoom) {
  SpriteNum* coins = SpriteNum::create(quorvane::AppCore::Setting.coins());
  Sprite* icon = Sprite::createWithFrameName("icon_coins.psd");
  if (!coins || !icon) return nullptr;
  const float u = ScreenSolution::getWidthD2S(25);
  // Besides the number, the width holds three steps of 25: the icon is centred on the first step,
  // the number starts at 50, and the rest stays free to its right, before rightRoom.
  Sprite* frame = ViewUtility::viewLoopH(
      "bg_cgray.psd", {3 * u + coins->contentSize().width + rightRoom, ScreenSolution::getHeightD2S(50)},
      designCap(25), designCap(25));
  if (!frame) return nullptr;
  coins->setAnchor({0, 0.5f});
  coins->setPosition(ScreenSolution::getPointD2S(50, 27));
  icon->setAnchor({0.5f, 0.5f});
  icon->setPosition(ScreenSolution::getPointD2S(25, 25));
  frame->add(coins);
  frame->add(icon);
  return frame;
}

Sprite* SpriteUtility::createCoinInfo1() {
  SpriteNum* coins = SpriteNum::create(quorvane::AppCore::Setting.coins());
  Sprite* icon = Sprite::createWithFrameName("icon_coins.psd");
  Sprite* box = Sprite::create();
  if (!coins || !icon || !box) return nullptr;
  coins->setAnchor({0, 0.5f});
  coins->setPosition(ScreenSolution::getPointD2S(8, 2));
  // Anchored by its right edge, the icon lies left of the origin and the number starts at 8 to the
  // right of it. The box gets no content size here, so callers place it by that origin.
  icon->setAnchor({1, 0.5f});
  icon->setPosition(0, 0);
  box->add(coins);
  box->add(icon);
  return box;
}

Sprite* SpriteUtility::coinRow(Node* amount) {
  Sprite* icon = Sprite::createWithFrameName("icon_coin.psd");
  Sprite* box = Sprite::create();
  if (!amount || !icon || !box) return nullptr;
  icon->setScale(0.3f);
  icon->setAnchor({0, 0.5f});
  amount->setAnchor({0, 0.5f});
  // Measured after the scale is set, so the row is laid out for the icon at 0.3 of its size.
  const SizeF I = icon->boundingBox().size;
  const SizeF N = amount->boundingBox().size;
  const float h = std::max(I.height, N.height);
  const float gap = ScreenSolution::getWidthD2S(5);
  box->setContentSize({I.width + N.width + gap, h});
  icon->setPosition(0, h * 0.5f);
  // The amount sits a little higher than the icon: in a row 50 high, the icon is centred at 25 and
  // the amount at 30.
  amount->setPosition(I.width + gap, h * 0.6f);
  box->add(icon);
  box->add(amount);
  return box;
}

// coinRow tests the amount for null, so the result of create can be passed on unchecked.
Sprite* SpriteUtility::createCoin(int amount) { return coinRow(SpriteNum::create(amount)); }

Sprite* SpriteUtility::createCoin(const char* text) { return coinRow(LabelBmEx::createText(text)); }

Sprite* SpriteUtility::createGoodItem(const std::string& frame, const std::string& nameKey,
                                      int price) {
  Sprite* band =
      ViewUtility::viewLoopH("bg_cgray.psd", designSize(280, 50), designCap(25), designCap(25));
  // Must come before framedContainer, which takes the box size from the band's scaled bounding
  // box.
  if (band) band->setScale(1.2f);
  Sprite* box = framedContainer(band);
  Sprite* image = Sprite::createWithFrameName(frame);
  if (!box || !image) return nullptr;
  // With S of 336 by 60, the name may take 336 - 120 = 216 on the row. It is given about 308.6 as
  // its wrap width, because 0.7 times that is 216.
  const SizeF S = box->contentSize();
  // The name wraps at S.width - 2 * S.height once scaled by 0.7.
  LabelBmEx* name = LabelBmEx::createKey(nameKey.c_str(), (S.width - 2 * S.height) * 1.4285715f);
  Sprite* cost = createCoin(quorvane::Utility::toString(price).c_str());
  if (!name || !cost) return nullptr;
  image->setAnchor({0.5f, 0.5f});
  // The image is centred in a square as wide as the row is high, and the name starts at that
  // square's right edge.
  image->setPosition(S.height * 0.5f, S.height * 0.5f);
  name->setScale(0.7f);
  name->setAnchor({0, 0.5f});
  name->setPosition(S.height, S.height * 0.5f);
  cost->setAnchor({1, 0.5f});
  // The price ends 0.2 of the row height before the right edge: at 324 in a row of 336 by 60.
  cost->setPosition(S.width - S.height * 0.2f, S.height * 0.5f);
  box->add(image);
  box->add(name);
  box->add(cost);
  return box;
}

Sprite* SpriteUtility::createLanguage(const std::string& flagFrame, const std::string& nameFrame) {
  Sprite* band =
      ViewUtility::viewScaleH("btn_bg_rect.psd", designSize(320, 50), designCap(40), designCap(40));
  if (band) band->setScale(1.2f);
  Sprite* box = framedContainer(band);
  Sprite* flag = Sprite::createWithFrameName(flagFrame);
  Sprite* name = Sprite::createWithFrameName(nameFrame);
  // A missing band needs no test of its own, since it leaves the box null.
  if (!box || !flag || !name) return nullptr;
  const SizeF S = box->contentSize();
  flag->setAnchor({0.5f, 0.5f});
  // Same layout as the shop row: a square cell for the flag, then the name from that cell's right
  // edge.
  flag->setPosition(S.height * 0.5f, S.height * 0.5f);
  name->setAnchor({0, 0.5f});
  name->setPosition(S.height, S.height * 0.5f);
  box->add(flag);
  box->add(name);
  return box;
}

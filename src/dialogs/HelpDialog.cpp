/*
 * Shows the help pages in a pager clipped to the dialog, with a title above and a close button.
 * show() loads the picture sheet, builds the pager and has addPageContent() fill each page with a
 * text and a picture scaled to the height left over. Once the dialog is up, showFinish() turns to
 * the requested start page. pager_ is null when the paging area could not be built, and the later
 * steps check for that.
 */
#include "dialogs/HelpDialog.h"

#include <algorithm>

#include "core/ScreenSolution.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SpriteUtil.h"
#include "ui/ViewPage.h"

using quorvane::ScreenSolution;
using quorvane::SizeF;
using quorvane::Utility;

HelpDialog* HelpDialog::create() { return engine::makeNode<HelpDialog>(); }

void HelpDialog::show() {
  // Wide enough that the longest page's text leaves room for its picture.
  const float W = engine::Director::get().windowSize().width;
  const float w = std::min(W - 2 * ScreenSolution::sysMargin, ScreenSolution::getHeightByDesign(640));
  const float p = ScreenSolution::sysPadding;
  const SizeF s{w, ScreenSolution::getHeightByDesign(400)};
  const float fit = ScreenSolution::getScaleFitByStd();
  // Must come before the pages are built, since they look up their pictures by frame name.
  engine::SpriteFrameCache::get().addSheet(ScreenSolution::getImgStd("help.plist"));

  pager_ = ViewPage::create(s);
  engine::DrawNode* stencil = engine::DrawNode::create();
  engine::ClippingNode* clip = pager_ && stencil ? engine::ClippingNode::create(stencil) : nullptr;
  if (clip) {
    pager_->setAnchor({0, 0});
    pager_->setPosition(0, 2 * p);
    pager_->registTouchHandle(true);
    pager_->dotAreaHeight(0);
    for (int i = 0; i < kPageCount; ++i) addPageContent(i, s);
    // These points are in the clip's own space. Its lower edge sits 2p up the body, so -2p reaches
    // the body's bottom; 10 is cut off at either side.
    stencil->drawPolygon({{10, -2 * p}, {w - 10, -2 * p}, {w - 10, s.height}, {10, s.height}}, {255, 255, 255, 255});
    clip->setAnchor({0.5f, 0.5f});
    clip->setPosition(w / 2, s.height / 2 + 2 * p);  // over the pager, dots included
    clip->setContentSize(s);
    clip->add(pager_);
    body()->add(clip);
  } else {
    pager_ = nullptr;
  }

  float t = s.height + 4 * p;
  if (LabelBmEx* title = LabelBmEx::createKey("help_title")) {
    title->setAnchor({0.5f, 0});
    title->setPosition(w / 2, s.height + 3 * p);
    title->setScale(fit);
    body()->add(title);
    // Replaces the height used without a title. With s.height 400, p 10 and a title 40 high it is
    // 480 instead of 440.
    t = s.height + 3 * p + quorvane::SpriteUtil::displaySize(title).height + p;
  }
  body()->setContentSize({w, t});
  ui::addCloseButton(this, kCloseTag);
  doShow(kCenter);
}

void HelpDialog::addPageContent(int index, SizeF size) {
  engine::Layer* page = engine::Layer::create();
  if (!page || !pager_) return;
  page->setContentSize(size);
  pager_->addPage(page);
  // Pages are indexed from 0 but their resources from 1: index 0 uses "help_step1" and
  // "help1.psd".
  const int n = index + 1;
  const float p = ScreenSolution::sysPadding;
  const float fit = ScreenSolution::getScaleFitByStd();
  const auto y = static_cast<float>(static_cast<int>(size.height - p));
  // The text first, wrapped to the page; the picture takes the height it
  // leaves above the page dots, never more than its own size.
  LabelBmEx* text = LabelBmEx::createKey(Utility::formatString("help_step%d", n).c_str());
  float textHeight = 0;
  if (text) {
    text->setScale(0.8f * fit);
    ui::wrapTo(text, size.width - 4 * p);
    textHeight = ui::shownSize(text).height;
  }
  const float dots = kDotRoom * fit + p;
  float textTop = y;
  if (engine::Sprite* picture = engine::Sprite::createWithFrameName(Utility::formatString("help%d.psd", n))) {
    const float room = y - p - textHeight - dots;
    const float h = picture->contentSize().height;
    // With y 390, p 10, text 100 and dots 40 the room is 240: a picture 300 high is scaled to 0.8,
    // one 200 high stays at fit 1. The floor of 0.3 keeps it visible when a long text leaves
    // little or negative room.
    const float scale = h > 0 ? std::max(0.3f * fit, std::min(fit, room / h)) : fit;
    picture->setScale(scale);
    ui::place(picture, ui::Anchor::Top, engine::Rect{{0, 0}, {size.width, y}});
    page->add(picture);
    textTop = static_cast<float>(static_cast<int>(y - h * scale - p));
  }
  if (text) {
    ui::place(text, ui::Anchor::TopLeft, engine::Rect{{2 * p, 0}, {size.width - 4 * p, textTop}});
    page->add(text);
  }
}

void HelpDialog::showFinish() {
  if (!pager_) return;
  const int pages = static_cast<int>(pager_->getPages()->count());
  // startPage_ counts from 1 and the pager from 0, so 3 moves to index 2. Values below 2 or past
  // the last page cause no move.
  if (startPage_ >= 2 && startPage_ <= pages) pager_->doMove2Page(startPage_ - 1);
}

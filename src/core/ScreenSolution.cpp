/*
 * Turns one window size into a set of shared static ratios, which the conversion helpers then
 * multiply by. The design ratios compare the window with the 800 x 480 canvas, the Std ratios
 * compare it with the chosen artwork, and the D2S ratios lead from canvas to artwork. init has to
 * run before the helpers are of use: until then the ratios are 1 and the artwork folder is empty.
 */
#include "core/ScreenSolution.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace quorvane {

float ScreenSolution::ratioDesignWidth = 1.0f;
float ScreenSolution::ratioDesignHeight = 1.0f;
float ScreenSolution::ratioDesignFill = 1.0f;
float ScreenSolution::ratioDesignFit = 1.0f;
std::string ScreenSolution::imgStd;
int ScreenSolution::widthStd = 480;
int ScreenSolution::heightStd = 800;
float ScreenSolution::ratioStdWidth = 1.0f;
float ScreenSolution::ratioStdHeight = 1.0f;
float ScreenSolution::ratioStdFill = 1.0f;
float ScreenSolution::ratioStdFit = 1.0f;
float ScreenSolution::ratioD2SWidth = 1.0f;
float ScreenSolution::ratioD2SHeight = 1.0f;
float ScreenSolution::sysMargin = 10.0f;
float ScreenSolution::sysPadding = 10.0f;
float ScreenSolution::sysDTouch = 10.0f;
SizeF ScreenSolution::window_;

bool ScreenSolution::init() { return init(engine::Director::get().windowSize()); }

bool ScreenSolution::init(SizeF window) {
  window_ = window;
  const float w = window.width;
  const float h = window.height;
  // A 960 x 640 window gives 1.2 and 1.333: fill takes 1.333 and covers the window, fit takes 1.2
  // and stays inside it.
  ratioDesignWidth = w / 800.0f;
  ratioDesignHeight = h / 480.0f;
  ratioDesignFill = std::max(ratioDesignWidth, ratioDesignHeight);
  ratioDesignFit = std::min(ratioDesignWidth, ratioDesignHeight);

  // Only the width picks the artwork: a tall 800-wide window stays standard.
  const bool large = w > 800.0f;
  imgStd = large ? "720x1200/" : "480x800/";
  widthStd = large ? 1200 : 800;
  heightStd = large ? 720 : 480;
  // One factor serves both axes, since 1200 / 800 and 720 / 480 are both 1.5.
  ratioD2SWidth = ratioD2SHeight = large ? 1.5f : 1.0f;

  // For 960 x 640 the large set is chosen, giving 0.8 and 0.889; a picture scaled by the fit ratio
  // is drawn at 0.8 of its size.
  ratioStdWidth = w / static_cast<float>(widthStd);
  ratioStdHeight = h / static_cast<float>(heightStd);
  ratioStdFill = std::max(ratioStdWidth, ratioStdHeight);
  ratioStdFit = std::min(ratioStdWidth, ratioStdHeight);

  // With a fit ratio of 1.2 the 10 becomes 12; a second init without reset would make it 14.4.
  sysDTouch *= ratioDesignFit;
  sysPadding *= ratioDesignFit;
  sysMargin *= ratioDesignFit;
  return true;
}

void ScreenSolution::reset() {
  ratioDesignWidth = ratioDesignHeight = ratioDesignFill = ratioDesignFit = 1.0f;
  imgStd.clear();
  widthStd = 480;
  heightStd = 800;
  ratioStdWidth = ratioStdHeight = ratioStdFill = ratioStdFit = 1.0f;
  ratioD2SWidth = ratioD2SHeight = 1.0f;
  sysMargin = sysPadding = sysDTouch = 10.0f;
  window_ = {};
}

std::string ScreenSolution::getImgStd(const std::string& name) {
  // The folder counts towards the 99 bytes: "720x1200/" leaves 90 for the name, and a longer one
  // loses its end, extension included.
  return (imgStd + name).substr(0, 99);
}

// 28 with the standard artwork, 42 with the large set.
float ScreenSolution::getFontSizeStd() { return 28.0f * getScaleFitD2S(); }

float ScreenSolution::getScaleFitD2S() { return std::min(ratioD2SHeight, ratioD2SWidth); }

float ScreenSolution::getScaleFillD2S() { return std::max(ratioD2SHeight, ratioD2SWidth); }

float ScreenSolution::getScaleFill(SizeF a, SizeF b) {
  // Scaling 100 x 50 to 200 x 200 gives 2 and 4: fill takes 4, getScaleFit 2. Both sides of a must
  // be non-zero, as they are divisors.
  return std::max(b.width / a.width, b.height / a.height);
}

float ScreenSolution::getScaleFit(SizeF a, SizeF b) {
  return std::min(b.width / a.width, b.height / a.height);
}

PointF ScreenSolution::getPointByDesign(float x, float y) {
  return {x * ratioDesignWidth, y * ratioDesignHeight};
}

PointF ScreenSolution::getPointByDesign(float x, float y, int align) {
  // An axis without an align bit keeps its coordinate unscaled. Left wins over right and bottom
  // over top when both are set.
  PointF p{x, y};
  if (align & kAlignLeft) {
    p.x = x * ratioDesignWidth;
  } else if (align & kAlignRight) {
    // Measures from the right edge: x = 780 in a window 960 wide gives 960 - 20 * 1.2 = 936, equal
    // to 780 * 1.2.
    p.x = window_.width - (800.0f - x) * ratioDesignWidth;
  }
  if (align & kAlignBottom) {
    p.y = y * ratioDesignHeight;
  } else if (align & kAlignTop) {
    p.y = window_.height - (480.0f - y) * ratioDesignHeight;
  }
  return p;
}

PointF ScreenSolution::getPointFitByDesign(float x, float y) {
  // One ratio for both axes keeps shapes but does not centre: in 960 x 640 the canvas middle (400,
  // 240) lands at (480, 288), not at (480, 320).
  return {x * ratioDesignFit, y * ratioDesignFit};
}

PointF ScreenSolution::getPointFillByDesign(float x, float y) {
  return {x * ratioDesignFill, y * ratioDesignFill};
}

SizeF ScreenSolution::getSizeFitByDesign(float w, float h) {
  return {w * ratioDesignFit, h * ratioDesignFit};
}

SizeF ScreenSolution::getSizeFillByDesign(float w, float h) {
  return {w * ratioDesignFill, h * ratioDesignFill};
}

SizeF ScreenSolution::getSizeByWidthDesign(float w, float h) {
  return {w * ratioDesignWidth, h * ratioDesignWidth};
}

SizeF ScreenSolution::getSizeByHeightDesign(float w, float h) {
  // Height also drives the width here: in 960 x 640 a 30 x 30 size becomes 40 x 40, against 36 x
  // 36 from getSizeByWidthDesign.
  return {w * ratioDesignHeight, h * ratioDesignHeight};
}

}  // namespace quorvane

#pragma once
// Maps the 800 x 480 design canvas onto the window and picks the artwork set
// ("480x800/" drawn for 800 x 480, "720x1200/" drawn for 1200 x 720).
#include <string>

#include "core/Utility.h"

namespace quorvane {

class ScreenSolution {
 public:
  // Anchor bits of getPointByDesign.
  static constexpr int kAlignLeft = 8;
  static constexpr int kAlignRight = 2;
  static constexpr int kAlignBottom = 1;
  static constexpr int kAlignTop = 4;

  static float ratioDesignWidth;
  static float ratioDesignHeight;
  static float ratioDesignFill;
  static float ratioDesignFit;
  static std::string imgStd;
  static int widthStd;
  static int heightStd;
  static float ratioStdWidth;
  static float ratioStdHeight;
  static float ratioStdFill;
  static float ratioStdFit;
  static float ratioD2SWidth;
  static float ratioD2SHeight;
  static float sysMargin;
  static float sysPadding;
  static float sysDTouch;

  // From the director's window size. Scales the sys* lengths in place, so
  // it runs once per process (tests call reset() in between).
  static bool init();
  static bool init(SizeF window);
  // Back to the start values.
  static void reset();
  static SizeF windowSize() { return window_; }

  // imgStd + name, at most 99 bytes.
  static std::string getImgStd(const std::string& name);
  static float getFontSizeStd();

  static float getScaleFitByStd() { return ratioStdFit; }
  static float getScaleFillByStd() { return ratioStdFill; }
  static float getScaleWidthByStd() { return ratioStdWidth; }
  static float getScaleFitByDesign() { return ratioDesignFit; }
  static float getScaleFillByDesign() { return ratioDesignFill; }
  static float getScaleWidthByDesign() { return ratioDesignWidth; }
  static float getScaleFitD2S();
  static float getScaleFillD2S();
  // The scale that makes a cover b / fit inside b.
  static float getScaleFill(SizeF a, SizeF b);
  static float getScaleFit(SizeF a, SizeF b);

  static float getWidthByDesign(float x) { return x * ratioDesignWidth; }
  static float getHeightByDesign(float y) { return y * ratioDesignHeight; }
  static PointF getPointByDesign(float x, float y);
  static PointF getPointByDesign(PointF p) { return getPointByDesign(p.x, p.y); }
  static PointF getPointByDesign(float x, float y, int align);
  static PointF getPointByDesign(PointF p, int align) { return getPointByDesign(p.x, p.y, align); }
  static PointF getPointFitByDesign(float x, float y);
  static PointF getPointFitByDesign(PointF p) { return getPointFitByDesign(p.x, p.y); }
  static PointF getPointFillByDesign(float x, float y);
  static PointF getPointFillByDesign(PointF p) { return getPointFillByDesign(p.x, p.y); }
  static SizeF getSizeFitByDesign(float w, float h);
  static SizeF getSizeFitByDesign(SizeF s) { return getSizeFitByDesign(s.width, s.height); }
  static SizeF getSizeFillByDesign(float w, float h);
  static SizeF getSizeFillByDesign(SizeF s) { return getSizeFillByDesign(s.width, s.height); }
  static SizeF getSizeByWidthDesign(float w, float h);
  static SizeF getSizeByWidthDesign(SizeF s) { return getSizeByWidthDesign(s.width, s.height); }
  static SizeF getSizeByHeightDesign(float w, float h);
  static SizeF getSizeByHeightDesign(SizeF s) { return getSizeByHeightDesign(s.width, s.height); }
  static float getWidthD2S(float x) { return x * ratioD2SWidth; }
  static float getHeightD2S(float y) { return y * ratioD2SHeight; }
  static PointF getPointD2S(float x, float y) { return {x * ratioD2SWidth, y * ratioD2SHeight}; }
  static PointF getPointD2S(PointF p) { return getPointD2S(p.x, p.y); }

 private:
  static SizeF window_;
};

}  // namespace quorvane

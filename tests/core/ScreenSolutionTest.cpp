/*
 * Checks how a window size becomes scale factors, an artwork folder, a font size and margins, and
 * how points and lengths in the 800x480 design are converted with them. init() stores its results
 * in static members that the other functions read, so it has to run before any conversion. Fill
 * takes the larger of the two axis ratios and fit the smaller. Nothing here needs the engine or a
 * real window.
 */
#include "core/ScreenSolution.h"

#include <gtest/gtest.h>

using quorvane::PointF;
using quorvane::ScreenSolution;
using quorvane::SizeF;

class ScreenSolutionTest : public ::testing::Test {
 protected:
  // The values are static and outlive a test, so they are put back both before it and after it,
  // for other suites too.
  void SetUp() override { ScreenSolution::reset(); }
  void TearDown() override { ScreenSolution::reset(); }
};

TEST_F(ScreenSolutionTest, StartValuesBeforeInit) {
  EXPECT_FLOAT_EQ(ScreenSolution::ratioDesignWidth, 1.0f);
  EXPECT_EQ(ScreenSolution::imgStd, "");
  // No folder is chosen before init(), and the ratios stand at 1.
  EXPECT_EQ(ScreenSolution::widthStd, 480);
  EXPECT_EQ(ScreenSolution::heightStd, 800);
  EXPECT_FLOAT_EQ(ScreenSolution::sysDTouch, 10.0f);
}

TEST_F(ScreenSolutionTest, RatiosAndArtworkPerWindow) {
  struct Case {
    SizeF window;
    float designW, designH, designFill, designFit;
    const char* folder;
    float stdW, stdH, stdFill, stdFit, d2s, font, margin;
  };
  // For 1280x720 the design ratios are 1280 / 800 = 1.6 and 720 / 480 = 1.5. The artwork is named
  // upright, so the window's width is divided by 1200 and its height by 720. The font is 28 times
  // the design-to-artwork ratio, 28 * 1.5 = 42, while the margin is 10 times the design fit, also
  // 1.5, which gives 15. In these rows the width picks the folder: 854 is enough for the larger
  // one, a height of 1280 is not.
  const Case cases[] = {
      {{800, 480}, 1, 1, 1, 1, "480x800/", 1, 1, 1, 1, 1, 28, 10},
      {{1280, 720}, 1.6f, 1.5f, 1.6f, 1.5f, "720x1200/", 1280.0f / 1200, 1, 1280.0f / 1200, 1, 1.5f,
       42, 15},
      {{854, 480}, 854.0f / 800, 1, 854.0f / 800, 1, "720x1200/", 854.0f / 1200, 480.0f / 720,
       854.0f / 1200, 480.0f / 720, 1.5f, 42, 10},
      {{800, 1280}, 1, 1280.0f / 480, 1280.0f / 480, 1, "480x800/", 1, 1280.0f / 480, 1280.0f / 480,
       1, 1, 28, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.width << "x" << c.window.height);
    // Puts the start values back, so no row builds on the window before it.
    ScreenSolution::reset();
    EXPECT_TRUE(ScreenSolution::init(c.window));
    EXPECT_FLOAT_EQ(ScreenSolution::ratioDesignWidth, c.designW);
    EXPECT_FLOAT_EQ(ScreenSolution::ratioDesignHeight, c.designH);
    EXPECT_FLOAT_EQ(ScreenSolution::getScaleFillByDesign(), c.designFill);
    EXPECT_FLOAT_EQ(ScreenSolution::getScaleFitByDesign(), c.designFit);
    EXPECT_EQ(ScreenSolution::imgStd, c.folder);
    EXPECT_FLOAT_EQ(ScreenSolution::getScaleWidthByStd(), c.stdW);
    EXPECT_FLOAT_EQ(ScreenSolution::ratioStdHeight, c.stdH);
    EXPECT_FLOAT_EQ(ScreenSolution::getScaleFillByStd(), c.stdFill);
    EXPECT_FLOAT_EQ(ScreenSolution::getScaleFitByStd(), c.stdFit);
    EXPECT_FLOAT_EQ(ScreenSolution::ratioD2SWidth, c.d2s);
    EXPECT_FLOAT_EQ(ScreenSolution::ratioD2SHeight, c.d2s);
    EXPECT_FLOAT_EQ(ScreenSolution::getFontSizeStd(), c.font);
    EXPECT_FLOAT_EQ(ScreenSolution::sysMargin, c.margin);
    EXPECT_FLOAT_EQ(ScreenSolution::sysPadding, c.margin);
    EXPECT_FLOAT_EQ(ScreenSolution::sysDTouch, c.margin);
  }
}

TEST_F(ScreenSolutionTest, AnchoredPointsFollowTheirEdges) {
  ScreenSolution::init(SizeF{1280, 720});
  struct Case { float x, y; int align; PointF expected; };
  // The bits are 8 for left, 4 for top, 2 for right and 1 for bottom, and an axis without a bit is
  // left unscaled. In the first row x lies 45 from the right edge of 800: 45 * 1.6 = 72, and 1280
  // - 72 = 1208. Its y is 45 * 1.5 = 67.5.
  const Case cases[] = {
      {755, 45, 6, {1208, 67.5f}},    // right and top
      {45, 45, 12, {72, 67.5f}},      // left and top
      {755, 45, 3, {1208, 67.5f}},    // right and bottom
      {45, 45, 9, {72, 67.5f}},       // left and bottom
      {100, 400, 4, {100, 600}},      // x unscaled without an x bit
      {10, 20, 0, {10, 20}},
      {10, 20, 8 | 2, {16, 20}},      // left wins over right
  };
  for (const Case& c : cases) {
    PointF p = ScreenSolution::getPointByDesign(c.x, c.y, c.align);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << "align " << c.align;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << "align " << c.align;
  }
  // The edges differ once the window is not 800x480 in both directions.
  ScreenSolution::reset();
  // The x ratio is now 1000 / 800 = 1.25 and the y ratio 480 / 480 = 1. The expected x is 1000 -
  // 56.25 = 943.75, the same as 755 * 1.25.
  ScreenSolution::init(SizeF{1000, 480});
  EXPECT_FLOAT_EQ(ScreenSolution::getPointByDesign(755, 45, 6).x, 1000 - 45 * 1.25f);
  EXPECT_FLOAT_EQ(ScreenSolution::getPointByDesign(755, 45, 3).x, 1000 - 45 * 1.25f);
  EXPECT_FLOAT_EQ(ScreenSolution::getPointByDesign(755, 45, 9).x, 755 * 1.25f);
}

TEST_F(ScreenSolutionTest, LengthsSizesAndPaths) {
  ScreenSolution::init(SizeF{1280, 720});
  EXPECT_EQ(ScreenSolution::getImgStd("quorvane.png"), "720x1200/quorvane.png");
  // The folder counts towards the limit: 9 characters of "720x1200/" and 200 of the name are cut
  // to 99 in all.
  EXPECT_EQ(ScreenSolution::getImgStd(std::string(200, 'n')).size(), 99u);
  EXPECT_FLOAT_EQ(ScreenSolution::getWidthByDesign(10), 16);
  EXPECT_FLOAT_EQ(ScreenSolution::getHeightByDesign(24), 36);
  // Each axis uses its own ratio here. The fit and fill forms below use one ratio for both, 1.5 or
  // 1.6, and so keep the shape.
  EXPECT_EQ(ScreenSolution::getPointByDesign(10, 10), PointF(16, 15));
  EXPECT_EQ(ScreenSolution::getPointFitByDesign(10, 10), PointF(15, 15));
  EXPECT_EQ(ScreenSolution::getPointFillByDesign(10, 10), PointF(16, 16));
  EXPECT_EQ(ScreenSolution::getSizeFitByDesign(10, 20), SizeF(15, 30));
  EXPECT_EQ(ScreenSolution::getSizeFillByDesign(10, 20), SizeF(16, 32));
  // Both sides take the width ratio: 8 * 1.6 = 12.8 and 4 * 1.6 = 6.4. The next call takes the
  // height ratio for both.
  EXPECT_EQ(ScreenSolution::getSizeByWidthDesign(8, 4), SizeF(12.8f, 6.4f));
  EXPECT_EQ(ScreenSolution::getSizeByHeightDesign(8, 4), SizeF(12, 6));
  // Converts design units to artwork pixels, so it depends on the folder: 1200 / 800 = 1.5 on both
  // axes.
  EXPECT_EQ(ScreenSolution::getPointD2S(2, 4), PointF(3, 6));
  EXPECT_FLOAT_EQ(ScreenSolution::getScaleFitD2S(), 1.5f);
  EXPECT_FLOAT_EQ(ScreenSolution::getScaleFillD2S(), 1.5f);
  // The ratios are 200 / 100 = 2 and 200 / 50 = 4. Fill takes 4 and covers the target, fit takes 2
  // and stays inside it.
  EXPECT_FLOAT_EQ(ScreenSolution::getScaleFill(SizeF{100, 50}, SizeF{200, 200}), 4.0f);
  EXPECT_FLOAT_EQ(ScreenSolution::getScaleFit(SizeF{100, 50}, SizeF{200, 200}), 2.0f);
}

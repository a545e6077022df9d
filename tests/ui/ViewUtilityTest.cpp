// Three-slice frames: where the caps and bands go, and that frames stored
// turned or trimmed in their sheet draw the same picture as upright ones.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"
#include "ui/ViewUtility.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

struct Piece {
  float at;      // position along the length, inner node space
  float length;  // content length
  float texAt;   // where its texture rectangle starts along the image
};

std::vector<Piece> piecesAlongX(Sprite* frame) {
  std::vector<Piece> out;
  for (Node* child : frame->children()[0]->children()) {
    auto* s = static_cast<Sprite*>(child);
    out.push_back({s->x(), s->contentSize().width, s->frame()->rect().origin.x});
  }
  return out;
}

}  // namespace

class ViewUtilityTest : public UiTest {};

TEST_F(ViewUtilityTest, LoopHRepeatsTheBandAndEndsWithAPartialOne) {
  // bg_cgray.psd: 80 x 50 at (2, 302) in the sheet; caps 25, band 30.
  Sprite* frame = ViewUtility::viewLoopH("bg_cgray.psd", {200, 50}, 25, 25);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->contentSize(), Size(200, 50));
  EXPECT_EQ(frame->anchor(), Vec2(0, 0));
  EXPECT_EQ(frame->position(), Vec2(0, 0));
  Node* inner = frame->children()[0];
  EXPECT_FLOAT_EQ(inner->scale(), 1);
  EXPECT_EQ(inner->contentSize(), Size(200, 50));

  const std::vector<Piece> pieces = piecesAlongX(frame);
  const float at[] = {0, 25, 55, 85, 115, 145, 175};
  const float length[] = {25, 30, 30, 30, 30, 30, 25};
  const float texAt[] = {2, 27, 27, 27, 27, 27, 57};
  ASSERT_EQ(pieces.size(), 7u);
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_FLOAT_EQ(pieces[i].at, at[i]) << i;
    EXPECT_FLOAT_EQ(pieces[i].length, length[i]) << i;
    EXPECT_FLOAT_EQ(pieces[i].texAt, texAt[i]) << i;
  }
}

TEST_F(ViewUtilityTest, LoopHScalesToTheRequestedHeight) {
  Sprite* frame = ViewUtility::viewLoopH("bg_cgray.psd", {300, 100}, 25, 25);
  Node* inner = frame->children()[0];
  EXPECT_FLOAT_EQ(inner->scale(), 2);
  EXPECT_EQ(inner->contentSize(), Size(150, 50)) << "L = 300 * 50 / 100";
  // 100 to fill between the caps: three whole bands, each stretched to a
  // third, and no sliver of a fourth (its cut would draw a seam).
  const std::vector<Piece> pieces = piecesAlongX(frame);
  ASSERT_EQ(pieces.size(), 5u);
  const std::vector<Node*>& nodes = inner->children();
  for (size_t i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(pieces[i].at, 25 + 100.0f / 3 * static_cast<float>(i - 1)) << i;
    EXPECT_FLOAT_EQ(pieces[i].length * nodes[i]->scaleX(), 100.0f / 3) << i;
  }
  EXPECT_FLOAT_EQ(pieces[4].at, 125) << "the right cap meets the last band";
  EXPECT_EQ(ViewUtility::viewLoopH("no_such.psd", {300, 100}, 25, 25), nullptr);
}

TEST_F(ViewUtilityTest, ScaleHStretchesOneBand) {
  Sprite* frame = ViewUtility::viewScaleH("bg_cgray.psd", {200, 50}, 25, 25);
  ASSERT_NE(frame, nullptr);
  const std::vector<Node*>& pieces = frame->children()[0]->children();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_FLOAT_EQ(pieces[0]->x(), 0);
  EXPECT_FLOAT_EQ(pieces[1]->x(), 25);
  EXPECT_FLOAT_EQ(pieces[1]->scaleX(), 5) << "150 / 30";
  EXPECT_FLOAT_EQ(pieces[1]->scaleY(), 1);
  EXPECT_FLOAT_EQ(pieces[2]->x(), 175);
}

TEST_F(ViewUtilityTest, LoopVStacksFromTheBottomCapUp) {
  // dlg_bg.psd: 400 x 68 at (78, 156); caps 14, band 40.
  Sprite* frame = ViewUtility::viewLoopV("dlg_bg.psd", {400, 200}, 14, 14);
  ASSERT_NE(frame, nullptr);
  const std::vector<Node*>& pieces = frame->children()[0]->children();
  const float at[] = {0, 14, 54, 94, 134, 174, 186};
  const float height[] = {14, 40, 40, 40, 40, 12, 14};
  // Texture rows (top-left origin): bottom cap, band (partial too), top cap.
  const float texTop[] = {156 + 54, 170, 170, 170, 170, 170, 156};
  ASSERT_EQ(pieces.size(), 7u);
  for (size_t i = 0; i < pieces.size(); ++i) {
    auto* s = static_cast<Sprite*>(pieces[i]);
    EXPECT_FLOAT_EQ(s->y(), at[i]) << i;
    EXPECT_FLOAT_EQ(s->contentSize().height, height[i]) << i;
    EXPECT_FLOAT_EQ(s->frame()->rect().origin.y, texTop[i]) << i;
    EXPECT_FLOAT_EQ(s->x(), 0);
  }
}

// --- the same frames stored upright, turned and trimmed -------------------

namespace {

engine::Color4 bandColour(int x, int y) {  // the 80 x 50 test image, y down
  return {static_cast<uint8_t>(40 + 2 * x), static_cast<uint8_t>(30 + 4 * y),
          static_cast<uint8_t>(x < 25 ? 60 : (x < 55 ? 140 : 230)), 255};
}

bool sparse(int x, int y) { return x < 20 || y >= 40; }  // transparent there

// band.png upright, band_turned.png stored turned clockwise, band_sparse.png
// with transparent parts, band_trimmed.png the same with those parts cut off.
bool writeSheetTexture(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, 0);
  auto put = [s](int x, int y, engine::Color4 c) {
    auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  };
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      const engine::Color4 c = bandColour(x, y);
      put(x, y, c);
      put(49 - y, 60 + x, c);  // turned clockwise into a 50 x 80 region
      if (!sparse(x, y)) {
        put(100 + x, y, c);
        put(100 + (x - 20), 60 + y, c);
      }
    }
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>band.png</key><dict><key>frame</key><string>{{0,0},{80,50}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{80,50}</string></dict>
<key>band_turned.png</key><dict><key>frame</key><string>{{0,60},{80,50}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><true/><key>sourceSize</key><string>{80,50}</string></dict>
<key>band_sparse.png</key><dict><key>frame</key><string>{{100,0},{80,50}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{80,50}</string></dict>
<key>band_trimmed.png</key><dict><key>frame</key><string>{{100,60},{60,40}}</string><key>offset</key><string>{10,5}</string><key>rotated</key><false/><key>sourceSize</key><string>{80,50}</string></dict>
</dict><key>metadata</key><dict><key>textureFileName</key><string>bands.png</string></dict></dict></plist>
)";

using testsupport::Picture;

bool sameColour(engine::Color4 a, engine::Color4 b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// Pixels of the w x h window area at a with no match in the area at b, two
// pixels either way allowed for the renderer's rounding of quad edges.
int differingPixels(const Picture& p, Vec2 a, Vec2 b, int w, int h) {
  int differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color4 pa = p.atWindow(static_cast<int>(a.x) + x, static_cast<int>(a.y) + y);
      bool matched = false;
      for (int dy = -2; dy <= 2 && !matched; ++dy)
        for (int dx = -2; dx <= 2 && !matched; ++dx)
          matched = sameColour(pa, p.atWindow(static_cast<int>(b.x) + x + dx, static_cast<int>(b.y) + y + dy));
      differ += matched ? 0 : 1;
    }
  return differ;
}

}  // namespace

class StoredFramesTest : public UiTest {
 public:
  StoredFramesTest() : UiTest(EngineBackend::Surface) {}

 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_FALSE(bands_.path().empty());
    std::ofstream(bands_.file("bands.plist")) << kSheet;
    ASSERT_TRUE(writeSheetTexture(bands_.file("bands.png")));
    engine::FileSystem::get().setSearchRoots({bands_.path()});
    ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet("bands.plist"));
  }
  // Each builder, for each stored form, in its own row of the window.
  Picture render(const char* const* names, int count) {
    scene->add(engine::ColorLayer::create({0, 0, 0, 255}));
    for (int i = 0; i < count; ++i) {
      const float x = 20 + 250.0f * static_cast<float>(i);
      place(ViewUtility::viewLoopH(names[i], {230, 50}, 25, 25), x, 10);
      place(ViewUtility::viewScaleH(names[i], {110, 50}, 25, 25), x, 120);
      place(ViewUtility::viewLoopV(names[i], {80, 200}, 12, 12), x, 230);
    }
    step();
    Picture p;
    const std::string shot = bands_.file("bands_shot.png");
    EXPECT_TRUE(director().backend()->saveScreenshot(shot));
    EXPECT_TRUE(testsupport::readPicture(shot, p));
    return p;
  }
  void place(Sprite* frame, float x, float y) {
    ASSERT_NE(frame, nullptr);
    frame->setPosition(x, y);
    scene->add(frame);
  }

  testsupport::TempDir bands_{"kestrune-ui-bands"};
};

TEST_F(StoredFramesTest, TurnedFramesDrawLikeUprightOnes) {
  const char* const names[] = {"band.png", "band_turned.png"};
  const Picture p = render(names, 2);
  ASSERT_EQ(p.width, 800);
  const engine::Color4 inside = p.atWindow(20 + 100, 10 + 30);
  EXPECT_GT(inside.r + inside.g, 0) << "the frame was drawn";
  EXPECT_EQ(differingPixels(p, {20, 10}, {270, 10}, 230, 50), 0) << "loop H";
  EXPECT_EQ(differingPixels(p, {20, 120}, {270, 120}, 110, 50), 0) << "scale H";
  EXPECT_EQ(differingPixels(p, {20, 230}, {270, 230}, 80, 200), 0) << "loop V";
}

// Trimmed frames are checked by numbers: which stored pixels each piece
// shows and where they sit inside it.
TEST_F(StoredFramesTest, TrimmedFramesKeepTheirPixelsInPlace) {
  Sprite* frame = ViewUtility::viewLoopH("band_trimmed.png", {230, 50}, 25, 25);
  ASSERT_NE(frame, nullptr);
  struct Expected {
    float at;
    Rect texture;  // stored pixels shown by the piece
    Vec2 offset;
  };
  // Stored: image columns 20..80 and rows 0..40 at (100, 60) in the texture.
  const Expected pieces[] = {
      {0, {100, 60, 5, 40}, {10, 5}},    // left cap: only its columns 20..25 are stored
      {25, {105, 60, 30, 40}, {0, 5}},   // full bands
      {55, {105, 60, 30, 40}, {0, 5}},
      {85, {105, 60, 30, 40}, {0, 5}},
      {115, {105, 60, 30, 40}, {0, 5}},
      {145, {105, 60, 30, 40}, {0, 5}},
      {175, {105, 60, 30, 40}, {0, 5}},  // the partial band is a whole band here
      {205, {135, 60, 25, 40}, {0, 5}},  // right cap
  };
  const std::vector<Node*>& kids = frame->children()[0]->children();
  ASSERT_EQ(kids.size(), std::size(pieces));
  for (size_t i = 0; i < kids.size(); ++i) {
    auto* s = static_cast<Sprite*>(kids[i]);
    EXPECT_FLOAT_EQ(s->x(), pieces[i].at) << i;
    EXPECT_EQ(s->frame()->rect(), pieces[i].texture) << i;
    EXPECT_EQ(s->frame()->offset(), pieces[i].offset) << i;
    EXPECT_FLOAT_EQ(s->contentSize().height, 50) << i;
  }

  // A top cap of rows 0..12 of the image: stored rows 0..12, moved up.
  Sprite* top = ViewUtility::cutPiece(engine::SpriteFrameCache::get().find("band_trimmed.png"),
                                      0, 0, 80, 12);
  EXPECT_EQ(top->frame()->rect(), Rect(100, 60, 60, 12));
  EXPECT_EQ(top->frame()->offset(), Vec2(10, 0));
  // A bottom cap of rows 38..50: only rows 38 and 39 are stored.
  Sprite* bottom = ViewUtility::cutPiece(
      engine::SpriteFrameCache::get().find("band_trimmed.png"), 0, 38, 80, 12);
  EXPECT_EQ(bottom->frame()->rect(), Rect(100, 98, 60, 2));
  EXPECT_EQ(bottom->frame()->offset(), Vec2(10, 5));
  // Wholly outside the stored pixels: an empty piece of the right size.
  Sprite* blank = ViewUtility::cutPiece(
      engine::SpriteFrameCache::get().find("band_trimmed.png"), 0, 0, 20, 50);
  EXPECT_EQ(blank->frame(), nullptr);
  EXPECT_EQ(blank->contentSize(), Size(20, 50));
}

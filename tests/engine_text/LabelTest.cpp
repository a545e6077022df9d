#include <gtest/gtest.h>

#include "FontFixture.h"
#include "RecordingBackend.h"
#include "engine/base/Ref.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"
#include "engine/text/BitmapFont.h"
#include "engine/services/FileSystem.h"
#include "engine/text/Label.h"

using namespace engine;
using fontfixture::TempFolder;

namespace {

// Test font: every glyph advances 10 and is 8x16 at offset (1, 2); lines are
// 20 high; info size 20.
class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BitmapFontCache::get().clear();
    TextureCache::get().clear();
    fontPath = folder.writeFont("test", fontfixture::defaultGlyphs(),
                                "kernings count=1\nkerning first=65 second=86 amount=-4\n");
    plainPath = folder.writeFont("plain", fontfixture::defaultGlyphs(false));
  }
  void TearDown() override {
    ReleasePool::get().drain();
    BitmapFontCache::get().clear();
    TextureCache::get().clear();
  }
  std::vector<std::string> lines(Label* label) {
    std::vector<std::string> out;
    for (size_t i = 0; i < label->lineCount(); ++i) out.push_back(label->line(i));
    return out;
  }
  TempFolder folder;
  std::string fontPath, plainPath;
};

}  // namespace

TEST_F(LabelTest, SizeFollowsLinesAndWrapWidth) {
  struct Case { const char* name; const char* text; float width; Size size; size_t lines; };
  const Case cases[] = {
      {"one line", "abc", 0, {30, 20}, 1},
      {"widest line sets the width", "abcd\nab", 0, {40, 40}, 2},
      {"wrap width is the width", "hello world", 50, {50, 40}, 2},
      {"kerning shortens the line", "AVA", 0, {26, 20}, 1},
      {"empty text is one empty line", "", 0, {0, 20}, 1},
      {"utf-8 glyphs", "caf\xC3\xA9 \xE4\xBD\xA0\xE5\xA5\xBD", 0, {70, 20}, 1},
  };
  for (const Case& c : cases) {
    Label* label = Label::create(fontPath, c.text, c.width);
    ASSERT_NE(label, nullptr) << c.name;
    EXPECT_EQ(label->contentSize(), c.size) << c.name;
    EXPECT_EQ(label->lineCount(), c.lines) << c.name;
  }
}

TEST_F(LabelTest, AlignsEachLineInsideTheWidth) {
  struct Case { TextAlign align; float first, second; };
  // Lines "abc" (30) and "abcdef" (60) in a width of 80.
  const Case cases[] = {{TextAlign::Left, 0, 0}, {TextAlign::Center, 25, 10},
                        {TextAlign::Right, 50, 20}};
  for (const Case& c : cases) {
    Label* label = Label::create(fontPath, "abc abcdef", 80, c.align);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(lines(label), (std::vector<std::string>{"abc", "abcdef"}));
    EXPECT_FLOAT_EQ(label->lineOffset(0), c.first) << static_cast<int>(c.align);
    EXPECT_FLOAT_EQ(label->lineOffset(1), c.second) << static_cast<int>(c.align);
  }
  // Without a wrap width, lines align inside the widest one.
  Label* label = Label::create(fontPath, "ab\nabcdef", 0, TextAlign::Right);
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->lineOffset(0), 40);
  EXPECT_FLOAT_EQ(label->lineOffset(1), 0);
}

TEST_F(LabelTest, UnknownGlyphsBecomeQuestionMarksOrVanish) {
  Label* withMark = Label::create(fontPath, "a\xE2\x82\xAC" "b\x01");
  Label* without = Label::create(plainPath, "a\xE2\x82\xAC" "b\x01");
  ASSERT_NE(withMark, nullptr);
  ASSERT_NE(without, nullptr);
  EXPECT_EQ(withMark->line(0), "a?b?");
  EXPECT_EQ(without->line(0), "ab");
  EXPECT_FLOAT_EQ(without->contentSize().width, 20);
}

TEST_F(LabelTest, SettersRelayout) {
  Label* label = Label::create(fontPath, "abc");
  ASSERT_NE(label, nullptr);
  label->setString("abc abc abc");
  EXPECT_EQ(label->string(), "abc abc abc");
  EXPECT_EQ(label->lineCount(), 1u);
  label->setWidth(70);
  EXPECT_EQ(lines(label), (std::vector<std::string>{"abc abc", "abc"}));
  EXPECT_EQ(label->contentSize(), Size(70, 40));
  label->setFontSize(40);  // twice the font's own size: the same text wraps sooner
  EXPECT_FLOAT_EQ(label->fontScale(), 2);
  EXPECT_EQ(lines(label), (std::vector<std::string>{"abc", "abc", "abc"}));
  EXPECT_EQ(label->contentSize(), Size(70, 120));
  label->setWidth(0);
  EXPECT_EQ(label->contentSize(), Size(220, 40));
}

TEST_F(LabelTest, EmptyLabelTakesAFontLater) {
  Label* label = Label::create();
  ASSERT_NE(label, nullptr);
  label->setString("ab");
  EXPECT_EQ(label->contentSize(), Size(0, 0));
  EXPECT_FALSE(label->setFontFile("missing.fnt"));
  EXPECT_EQ(label->font(), nullptr);
  ASSERT_TRUE(label->setFontFile(fontPath));
  EXPECT_EQ(label->contentSize(), Size(20, 20));
}

TEST_F(LabelTest, DrawsOneTintedQuadPerVisibleGlyph) {
  Label* label = Label::create(fontPath, "a b\nc", 0, TextAlign::Left);
  ASSERT_NE(label, nullptr);
  label->setColor({10, 20, 30});
  RecordingBackend backend;
  Canvas canvas(&backend);
  label->draw(canvas, Affine::translation(100, 50), 128);
  canvas.flush();
  const std::vector<Vertex> v = backend.allVertices();
  ASSERT_EQ(v.size(), 12u) << "three glyphs; the space draws nothing";
  ASSERT_EQ(backend.batches.size(), 1u);
  EXPECT_EQ(backend.batches[0].texture, TextureCache::get().find("test_0.png"));
  for (const Vertex& vertex : v) EXPECT_EQ(vertex.color, (Color4{10, 20, 30, 128}));
  // 'a': first line (top at y = 40), pen 0, offset (1, 2), 8 x 16; the first
  // glyph in the page at (0, 0) of 128 x 128.
  EXPECT_EQ(v[0].pos, Vec2(101, 50 + 22));  // bottom-left
  EXPECT_EQ(v[3].pos, Vec2(109, 50 + 38));  // top-right
  EXPECT_EQ(v[0].uv, Vec2(0, 16.0f / 128));
  EXPECT_EQ(v[3].uv, Vec2(8.0f / 128, 0));
  // 'c' starts the second line.
  EXPECT_EQ(v[8].pos, Vec2(101, 50 + 2));
}

TEST_F(LabelTest, GlyphsFromSeveralPagesUseTheirOwnPageAndItsSize) {
  // Page 0 is 128 x 128, page 1 only 64 x 32: UVs must divide by the right one.
  folder.writePng("two_0.png", 128, 128);
  folder.writePng("two_1.png", 64, 32);
  folder.write("two.fnt",
               "info face=\"Two\" size=20\n"
               "common lineHeight=20 base=16 scaleW=128 scaleH=128 pages=2\n"
               "page id=0 file=\"two_0.png\"\n"
               "page id=1 file=\"two_1.png\"\n"
               "chars count=2\n"
               "char id=97 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=10 page=0\n"
               "char id=98 x=32 y=16 width=16 height=16 xoffset=0 yoffset=0 xadvance=10 page=1\n");
  Label* label = Label::create("two.fnt", "ab");
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->font()->pageCount(), 2u);
  RecordingBackend backend;
  Canvas canvas(&backend);
  label->draw(canvas, Affine::identity(), 255);
  canvas.flush();
  ASSERT_EQ(backend.batches.size(), 2u);
  EXPECT_EQ(backend.batches[0].texture, TextureCache::get().find("two_0.png"));
  EXPECT_EQ(backend.batches[1].texture, TextureCache::get().find("two_1.png"));
  const std::vector<Vertex>& b = backend.batches[1].vertices;
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].uv, Vec2(0.5f, 1));   // bottom-left: (32, 32) of 64 x 32
  EXPECT_EQ(b[3].uv, Vec2(0.75f, 0.5f));  // top-right: (48, 16)
  EXPECT_EQ(b[0].pos, Vec2(10, 4));
}

TEST_F(LabelTest, TheGamesOwnFontLoadsAndLaysOut) {
  engine::FileSystem::get().setSearchRoots({std::string(KESTRUNE_SOURCE_DIR) + "/assets"});
  for (const char* path : {"480x800/font_medium.fnt", "720x1200/font_medium.fnt"}) {
    Label* label = Label::create(path, "Score 120\n\xE4\xBD\xA0\xE5\xA5\xBD", 0, TextAlign::Center);
    ASSERT_NE(label, nullptr) << path;
    EXPECT_EQ(label->lineCount(), 2u) << path;
    EXPECT_EQ(label->line(1), "\xE4\xBD\xA0\xE5\xA5\xBD") << path << ": CJK glyphs present";
    EXPECT_GT(label->contentSize().width, 0) << path;
  }
}

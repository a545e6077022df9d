/*
 * Tests parseBitmapFont() on text held in memory, and BitmapFontCache on font files written to a
 * temporary folder. The parser tests read one good font field by field and then go through a list
 * of broken ones. The file tests share a fixture that empties the font and texture caches before
 * and after each test, so the counts and pointers they compare come from their own loads.
 */
#include <gtest/gtest.h>

#include "FontFixture.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"

using namespace engine;
using fontfixture::TempFolder;

namespace {

// Has CRLF line ends, padded columns, a quoted name with spaces and a negative size, all of which
// the parser must accept. Id 65 is A and 20320 is U+4F60.
const char* kGoodFont =
    "info face=\"Round Hand Bold\" size=-32 bold=1 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=36 base=29 scaleW=256 scaleH=128 pages=2 packed=0\r\n"
    "page id=0 file=\"round_0.png\"\r\n"
    "page id=1 file=\"round_1.png\"\r\n"
    "chars count=2\r\n"
    "char id=65   x=3  y=4  width=20 height=24 xoffset=-1 yoffset=5 xadvance=19 page=0 chnl=15\r\n"
    "char id=20320 x=30 y=40 width=30 height=30 xoffset=0 yoffset=2 xadvance=32 page=1 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=20320 amount=-2\r\n";

class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both caches are shared by the whole process, so entries from an earlier test could otherwise
    // answer a load here.
    BitmapFontCache::get().clear();
    TextureCache::get().clear();
  }
  void TearDown() override {
    ReleasePool::get().drain();
    BitmapFontCache::get().clear();
    TextureCache::get().clear();
  }
  TempFolder folder;
};

}  // namespace

TEST(BitmapFontParse, ReadsEveryPart) {
  BitmapFontData font;
  ASSERT_TRUE(parseBitmapFont(kGoodFont, font));
  EXPECT_EQ(font.face, "Round Hand Bold");
  // The file says size=-32; the sign is dropped.
  EXPECT_EQ(font.size, 32);
  EXPECT_EQ(font.lineHeight, 36);
  EXPECT_EQ(font.base, 29);
  EXPECT_EQ(font.scaleW, 256);
  EXPECT_EQ(font.scaleH, 128);
  ASSERT_EQ(font.pages, (std::vector<std::string>{"round_0.png", "round_1.png"}));
  const BitmapGlyph* a = font.glyph(U'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x, 3);
  EXPECT_EQ(a->y, 4);
  EXPECT_EQ(a->width, 20);
  EXPECT_EQ(a->height, 24);
  EXPECT_EQ(a->xoffset, -1);
  EXPECT_EQ(a->yoffset, 5);
  EXPECT_EQ(a->xadvance, 19);
  EXPECT_EQ(a->page, 0);
  ASSERT_NE(font.glyph(U'\u4f60'), nullptr);
  EXPECT_EQ(font.glyph(U'\u4f60')->page, 1);
  // A character the font does not list gives null, not a substitute glyph.
  EXPECT_EQ(font.glyph(U'B'), nullptr);
  EXPECT_EQ(font.kerning(U'A', U'\u4f60'), -2);
  // Kerning belongs to an ordered pair, so the same two characters the other way round get 0.
  EXPECT_EQ(font.kerning(U'\u4f60', U'A'), 0);
}

TEST(BitmapFontParse, RefusesBrokenFiles) {
  // These three lines form a valid font together, as the last parse in this test shows; without
  // that check a mistake in them could be what makes the cases fail.
  const std::string common = "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n";
  const std::string page = "page id=0 file=\"p.png\"\n";
  const std::string glyph = "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n";
  struct Case { const char* name; std::string text; };
  // The binary case passes its length of 7 because the text holds zero bytes, at which a plain C
  // string would end.
  const Case cases[] = {
      {"empty", ""},
      {"binary font", std::string("BMF\x03\x01\x00\x00", 7)},
      {"no common line", "info size=20\n" + page + glyph},
      {"zero line height", "common lineHeight=0 pages=1\n" + page + glyph},
      {"no page", "common lineHeight=20\n" + glyph},
      {"fewer pages than declared", "common lineHeight=20 pages=2\n" + page + glyph},
      {"page without a file", common + "page id=0\n" + glyph},
      {"glyph on a missing page", common + page +
           "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=3\n"},
      {"malformed number", common + page +
           "char id=65 x=1a y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n"},
      {"negative glyph width", common + page +
           "char id=65 x=0 y=0 width=-8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n"},
      {"char without id", common + page + "char x=0 y=0 width=8 height=8\n"},
      {"unterminated quote", common + "page id=0 file=\"p.png\n" + glyph},
  };
  for (const Case& c : cases) {
    BitmapFontData font;
    EXPECT_FALSE(parseBitmapFont(c.text, font)) << c.name;
  }
  BitmapFontData font;
  EXPECT_TRUE(parseBitmapFont(common + page + glyph, font));
  EXPECT_EQ(font.size, 20) << "without an info size the line height stands in";
}

TEST_F(FontFiles, LoadsPagesBesideTheFontAndCachesByPath) {
  const std::string path = folder.writeFont("fonts/test", fontfixture::defaultGlyphs());
  BitmapFont* font = BitmapFontCache::get().load(path);
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->pageCount(), 1u);
  Texture* page = font->page(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->width(), 128);
  // The font names its page "test_0.png" without a folder; the page is looked up beside the font,
  // so its texture is cached under "fonts/test_0.png".
  EXPECT_EQ(TextureCache::get().find("fonts/test_0.png"), page);
  // A second load returns the same object and adds no entry.
  EXPECT_EQ(BitmapFontCache::get().load(path), font);
  EXPECT_EQ(BitmapFontCache::get().count(), 1u);
}

TEST_F(FontFiles, MissingOrCorruptFontsGiveNull) {
  folder.write("garbage.fnt", "\x89PNG\r\n\x1a\n not a font at all");
  folder.write("nopage.fnt", fontfixture::fntText("absent.png", fontfixture::defaultGlyphs()));
  folder.write("badpage.fnt", fontfixture::fntText("badpage.png", fontfixture::defaultGlyphs()));
  folder.write("badpage.png", "this is not a png");
  // This image exists, so a missing page cannot be the reason why sub/escape.fnt is refused.
  folder.writePng("outside.png", 8, 8);
  folder.write("sub/escape.fnt", fontfixture::fntText("../outside.png", fontfixture::defaultGlyphs()));
  for (const char* path :
       {"absent.fnt", "garbage.fnt", "nopage.fnt", "badpage.fnt", "sub/escape.fnt"}) {
    EXPECT_EQ(BitmapFontCache::get().load(path), nullptr) << path;
    // A label has to pass the font's failure on as null, not come back without a font.
    EXPECT_EQ(Label::create(path, "hello"), nullptr) << path;
  }
  // Failed loads must leave nothing in the cache, even after two attempts at each path.
  EXPECT_EQ(BitmapFontCache::get().count(), 0u);
}

#include <gtest/gtest.h>

#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

std::vector<std::string> wrap(const std::string& text, float width) {
  // Every character is 10 wide; "AV" kerns by -4.
  AdvanceFn advance = [](char32_t prev, char32_t cp) {
    return 10.0f + (prev == U'A' && cp == U'V' ? -4.0f : 0.0f);
  };
  std::vector<std::string> out;
  for (const std::u32string& line : wrapLines(decodeUtf8(text), width, advance))
    out.push_back(encodeUtf8(line));
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(Utf8, DecodesValidAndReplacesBrokenSequences) {
  struct Case { const char* name; std::string bytes; std::u32string expected; };
  const Case cases[] = {
      {"ascii", "Az", U"Az"},
      {"two bytes", "caf\xC3\xA9", U"caf\u00e9"},
      {"three bytes", "\xE4\xBD\xA0\xE5\xA5\xBD", U"\u4f60\u597d"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"stray continuation", "a\x80" "b", U"a\uFFFDb"},
      {"cut short at the end", "a\xE4\xBD", U"a\uFFFD\uFFFD"},
      {"lead byte then ascii", "\xC3" "a", U"\uFFFDa"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
      {"invalid lead", "\xFF", U"\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
    EXPECT_EQ(utf8Length(c.bytes), c.expected.size()) << c.name;
  }
  EXPECT_EQ(encodeUtf8(U"caf\u00e9 \u4f60\U0001F600"), "caf\xC3\xA9 \xE4\xBD\xA0\xF0\x9F\x98\x80");
}

TEST(Utf8, PopLastRemovesWholeCharacters) {
  std::string s = "a\xC3\xA9\xE4\xBD\xA0";
  ASSERT_TRUE(popLastUtf8Char(s));
  EXPECT_EQ(s, "a\xC3\xA9");
  ASSERT_TRUE(popLastUtf8Char(s));
  EXPECT_EQ(s, "a");
  ASSERT_TRUE(popLastUtf8Char(s));
  EXPECT_EQ(s, "");
  EXPECT_FALSE(popLastUtf8Char(s));
  std::string broken = "ab\xE4\xBD";  // a cut-off sequence goes one byte at a time
  ASSERT_TRUE(popLastUtf8Char(broken));
  EXPECT_EQ(broken, "ab\xE4");
}

TEST(TextLayout, WrapsAtSpacesInsideWordsAndBetweenCjk) {
  struct Case { const char* name; const char* text; float width; Lines expected; };
  const Case cases[] = {
      {"no width keeps one line", "hello big world", 0, {"hello big world"}},
      {"explicit breaks", "ab\ncd", 0, {"ab", "cd"}},
      {"trailing break makes an empty line", "ab\n", 0, {"ab", ""}},
      {"break at the space", "hello world", 50, {"hello", "world"}},
      {"exact fit stays", "abc def", 70, {"abc def"}},
      {"greedy fill", "aa bb cc dd", 50, {"aa bb", "cc dd"}},
      {"runs of spaces dropped at the break", "aa    bb", 30, {"aa", "bb"}},
      {"long word breaks by characters", "abcdefgh", 30, {"abc", "def", "gh"}},
      {"short word then long word", "hi abcdefghij", 40, {"hi", "abcd", "efgh", "ij"}},
      {"narrower than one character", "abc", 5, {"a", "b", "c"}},
      {"cjk breaks between characters", "\u4f60\u597d\u4e16\u754c", 20,
       {"\u4f60\u597d", "\u4e16\u754c"}},
      {"latin then cjk", "ab\u4f60\u597d", 30, {"ab\u4f60", "\u597d"}},
      {"wrapping inside each paragraph", "aaa bbb\ncc", 40, {"aaa", "bbb", "cc"}},
      {"kerning lets a pair fit", "AVA", 26, {"AVA"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.expected) << c.name;
}

TEST(TextLayout, ProportionalGlyphsNeverOverflowTheWidth) {
  // 'i' is 2 wide, the space 3, everything else 10.
  AdvanceFn advance = [](char32_t, char32_t cp) {
    return cp == U'i' ? 2.0f : cp == U' ' ? 3.0f : 10.0f;
  };
  struct Case { const char* name; const char* text; float width; Lines expected; };
  const Case cases[] = {
      {"carried word too long for the next line", "i abc", 25, {"i", "ab", "c"}},
      {"carried word fits", "i ab", 22, {"i", "ab"}},
      {"narrow glyphs pack", "iiiii iiiii", 25, {"iiiii iiiii"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const std::u32string& line : wrapLines(decodeUtf8(c.text), c.width, advance)) {
      EXPECT_LE(measureLine(line, advance), c.width) << c.name;
      got.push_back(encodeUtf8(line));
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(TextLayout, MeasuresWithKerningAndAligns) {
  AdvanceFn advance = [](char32_t prev, char32_t cp) {
    return 10.0f + (prev == U'A' && cp == U'V' ? -4.0f : 0.0f);
  };
  EXPECT_FLOAT_EQ(measureLine(U"AVA", advance), 26);
  EXPECT_FLOAT_EQ(measureLine(U"", advance), 0);
  EXPECT_FLOAT_EQ(alignOffset(TextAlign::Left, 100, 40), 0);
  EXPECT_FLOAT_EQ(alignOffset(TextAlign::Center, 100, 40), 30);
  EXPECT_FLOAT_EQ(alignOffset(TextAlign::Right, 100, 40), 60);
}

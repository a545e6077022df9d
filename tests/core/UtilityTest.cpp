/*
 * Runs the static helpers for text, numbers, random values, ids and time through tables of inputs
 * and results. Most of them need no preparation and keep nothing between calls; the random
 * functions share a generator that seedRandom() restarts. Bad input mostly gives a fallback such
 * as zero, a shorter list or a cut text. The UTF-8 decoder differs and throws, so its callers have
 * to be ready for an exception.
 */
#include "core/Utility.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>

using quorvane::PointF;
using quorvane::Utility;
using Fields = std::vector<std::string>;

// The result has one field more than the text has separators, so even "" gives one empty field.
TEST(UtilitySplit, KeepsEveryField) {
  struct Case { const char* text; Fields fields; };
  const Case cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a,b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {",", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Utility::split(c.text, ','), c.fields) << c.text;
}

TEST(UtilitySplit, IntsReadLikeAtoi) {
  struct Case { const char* text; std::vector<int> values; };
  // Unlike split(), an empty text gives an empty list. Reading stops at the first character that
  // is no digit, so "12x" is 12, while an empty or wordy field is 0 and keeps its place.
  const Case cases[] = {
      {"", {}},
      {"1,,3", {1, 0, 3}},
      {"12x,-4, 7,x", {12, -4, 7, 0}},
      {"5", {5}},
  };
  for (const Case& c : cases) EXPECT_EQ(Utility::split2ArrInt(c.text, ','), c.values) << c.text;
}

TEST(UtilitySplit, PointsSkipPiecesWithoutTwoNumbers) {
  // "3" has one number and is dropped, so a point's index in the result may differ from its place
  // in the text.
  EXPECT_EQ(Utility::split2ArrPoint("1,2|3|4,5", '|', ','),
            (std::vector<PointF>{{1, 2}, {4, 5}}));
  EXPECT_TRUE(Utility::split2ArrPoint("5", '|', ',').empty());
  EXPECT_TRUE(Utility::split2ArrPoint("1,2,3|", '|', ',').empty());
}

TEST(UtilitySplit, SinglePointReadsFloats) {
  EXPECT_EQ(Utility::split2Point("1.5,-2.25", ','), PointF(1.5f, -2.25f));
  // A missing coordinate reads as 0, so the result cannot tell "3" from "3,0".
  EXPECT_EQ(Utility::split2Point("3", ','), PointF(3, 0));
  EXPECT_EQ(Utility::split2Point("", ','), PointF(0, 0));
}

TEST(UtilityJoin, JoinsWithOneSeparator) {
  EXPECT_EQ(Utility::arr2String(std::vector<int>{1, -2, 30}, '|'), "1|-2|30");
  EXPECT_EQ(Utility::arr2String(std::vector<int>{}, '|'), "");
  EXPECT_EQ(Utility::arr2String(Fields{"a", "", "b"}, ','), "a,,b");
  EXPECT_EQ(Utility::arr2String(Fields{}, ','), "");
  // An over-long element is cut so that it fits with its separator.
  std::string joined = Utility::arr2String(Fields{std::string(300, 'x'), "y"}, ',');
  // 252 characters and the separator make 253, the same length at which formatString() cuts.
  EXPECT_EQ(joined, std::string(252, 'x') + ",y");
}

// Text that is too long is cut without an error: at 49, 253 or 9999 characters, depending on the
// function. A caller that needs the whole text must pick a long enough one.
TEST(UtilityFormat, CutsAtTheBufferSize) {
  const std::string sixty(60, 'a');
  EXPECT_EQ(Utility::formatShortString("%s", sixty.c_str()), sixty.substr(0, 49));
  const std::string big(20000, 'b');
  EXPECT_EQ(Utility::formatString("%s", big.c_str()).size(), 253u);
  EXPECT_EQ(Utility::formatLongString("%s", big.c_str()).size(), 9999u);
  EXPECT_EQ(Utility::formatString("%d-%s", 7, "x"), "7-x");
}

TEST(UtilityNumbers, ToTextAndBack) {
  EXPECT_EQ(Utility::toString(-42), "-42");
  EXPECT_EQ(Utility::toString(0.5f), "0.500000");
  // The nearest float is 99999997952: 11 digits, a point and 6 decimals make 18 characters.
  EXPECT_EQ(Utility::toString(99999999999.0f).size(), 18u);  // below 10^11 fits
  EXPECT_EQ(Utility::toInt("  -17abc"), -17);
  EXPECT_EQ(Utility::toInt("abc"), 0);
  EXPECT_FLOAT_EQ(Utility::toFloat("2.5e1x"), 25.0f);
  EXPECT_FLOAT_EQ(Utility::toFloat("x"), 0.0f);
  EXPECT_FLOAT_EQ(Utility::abs(-3.5f), 3.5f);
}

TEST(UtilityNumbers, RoundTakesHalvesAwayFromZero) {
  struct Case { float x; int rounded; };
  // Adding 0.5 in float and cutting would fail the last four: 0.49999997 + 0.5 rounds up to 1, and
  // 8388609 + 0.5 becomes 8388610.
  const Case cases[] = {{0, 0},   {-0.4f, 0},  {0.4f, 0},   {0.5f, 1},   {-0.5f, -1},
                        {2.5f, 3}, {-2.5f, -3}, {-1.5f, -2}, {1.49f, 1}, {-7.6f, -8},
                        // just below a half, and odd values past 2^23, where float sums round
                        {0.49999997f, 0}, {-0.49999997f, 0}, {8388609.0f, 8388609}, {-8388609.0f, -8388609}};
  for (const Case& c : cases) EXPECT_EQ(Utility::round(c.x), c.rounded) << c.x;
}

TEST(UtilityText, TrimsSpacesOnly) {
  EXPECT_EQ(Utility::rtrim("ab  "), "ab");
  // Text made of spaces alone comes back unchanged, so a trimmed result is not always empty when
  // it holds nothing but blanks.
  EXPECT_EQ(Utility::ltrim("  "), "  ");
  EXPECT_EQ(Utility::rtrim("  "), "  ");
  EXPECT_EQ(Utility::ltrim("  a "), "a ");
  EXPECT_EQ(Utility::trim(" \ta\n "), "\ta\n");
  // Changes ASCII letters and leaves the two bytes of the UTF-8 letter as they are.
  EXPECT_EQ(Utility::toUpper("abc\xc3\xa9z"), "ABC\xc3\xa9Z");
}

TEST(UtilityText, WideConversionsAreBytewise) {
  // Each byte becomes one wide character without any decoding. That restores the bytes on the way
  // back, but UTF-8 text needs utf8_to_utf16() to become readable characters.
  std::wstring wide = Utility::str2wstr("a\xe9");
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0], L'a');
  EXPECT_EQ(static_cast<long>(wide[1]), -23);  // 0xE9 read as signed
  EXPECT_EQ(Utility::wstr2str(wide), "a\xe9");
}

TEST(UtilityUtf8, DecodesToUtf16Units) {
  struct Case { const char* text; std::vector<unsigned> units; };
  // For the fox face, 0x1F98A - 0x10000 = 0xF98A. Its upper part 0x3E is added to 0xD800 and its
  // lower ten bits, 0x18A, to 0xDC00, giving 0xD83E and 0xDD8A.
  const Case cases[] = {
      {"", {}},
      {"A", {0x41}},
      {"\xc3\xa9", {0xE9}},
      {"\xe2\x82\xac", {0x20AC}},
      {"\xf0\x9f\xa6\x8a", {0xD83E, 0xDD8A}},  // a fox face, as a surrogate pair
      {"\xf4\x8f\xbf\xbf", {0xDBFF, 0xDFFF}},  // the last code point
      {"\xc0\x80", {0}},                       // over-long forms pass
  };
  for (const Case& c : cases) {
    std::wstring out = Utility::utf8_to_utf16(c.text);
    // Each element holds one 16-bit unit even where wchar_t is wider, so a character beyond 0xFFFF
    // takes two.
    std::vector<unsigned> units(out.begin(), out.end());
    EXPECT_EQ(units, c.units) << c.text;
  }
}

TEST(UtilityUtf8, RefusesMalformedInput) {
  const char* const refused[] = {
      "\x80",              // continuation without a lead
      "\xbf",
      "\xf8\x88\x80\x80",  // five-byte lead
      "\xff",
      "\xc3",              // cut short
      "\xe2\x82",
      "\xc3\x41",          // continuation missing
      "\xed\xa0\x80",      // a surrogate
      "\xf4\x90\x80\x80",  // above 0x10FFFF
  };
  for (const char* text : refused) {
    try {
      Utility::utf8_to_utf16(text);
      // Reached only if the call returns. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(std::string(text));
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "not a UTF-8 string");
    }
  }
}

TEST(UtilityUrl, EncodesAllButLettersDigitsAndSixMarks) {
  struct Case { const char* text; const char* encoded; };
  // Works byte by byte, so a two-byte letter gives two escapes. The hex digits are lower case, a
  // space is "%20" and not "+", and '-', '.' and '_' are escaped too.
  const Case cases[] = {
      {"a b~", "a%20b~"},
      {"AZaz09!'()*~", "AZaz09!'()*~"},
      {"-._", "%2d%2e%5f"},
      {"\xc3\xa9", "%c3%a9"},
      {"a/b?c=d&e", "a%2fb%3fc%3dd%26e"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utility::urlEncode(c.text), c.encoded) << c.text;
  EXPECT_EQ(Utility::urlChar2Hex(0x2F), "2f");
  EXPECT_EQ(Utility::urlChar2Hex(0x00), "00");
}

// The lower bound can be drawn, the upper one cannot. With one argument the range starts at 0.
TEST(UtilityRandom, StaysInItsRange) {
  std::set<long> seen;
  for (int i = 0; i < 400; ++i) {
    long v = Utility::random(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    seen.insert(v);
    long w = Utility::random(3);
    ASSERT_GE(w, 0);
    ASSERT_LT(w, 3);
    long u = Utility::random(-5, -2);
    ASSERT_GE(u, -5);
    ASSERT_LT(u, -2);
  }
  // All of 0 to 3 must turn up. With 400 even draws the chance of missing one is negligible.
  EXPECT_EQ(seen.size(), 4u);
}

TEST(UtilityRandom, SeedRepeatsTheSequence) {
  Utility::seedRandom(7);
  std::vector<long> first;
  for (int i = 0; i < 5; ++i) first.push_back(Utility::random(1000));
  // The same seed must replay the same five values, which holds only if nothing else draws from
  // the generator in between.
  Utility::seedRandom(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Utility::random(1000), first[i]);
}

TEST(UtilityIds, GuidsAreFreshVersion4Uuids) {
  // The fixed 4 is the version digit, and 8, 9, a or b is the variant, whose top two bits are 1
  // and 0.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::string a = Utility::createGUID();
  std::string b = Utility::createGUID();
  EXPECT_TRUE(std::regex_match(a, uuid)) << a;
  EXPECT_NE(a, b);
}

TEST(UtilityTime, ClockReadsNow) {
  std::tm now = Utility::getCurrentTime();
  // tm_year counts from 1900, so 120 stands for 2020.
  EXPECT_GE(now.tm_year, 120);
  double tick = Utility::getTimeTick();
  // The tick is in seconds since the epoch. The two clocks are read one after the other and time()
  // has no fractions, hence the tolerance of 2.
  EXPECT_NEAR(tick, static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(UtilityPoints, DotCentreAndConversion) {
  // 1 * 3 + 2 * 4 = 11.
  EXPECT_FLOAT_EQ(Utility::multiplyScalar({1, 2}, {3, 4}), 11.0f);
  EXPECT_EQ(Utility::ccpCenter({10, 4}), PointF(5, 2));
}

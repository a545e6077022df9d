// Reading the gift-code file.
#include <gtest/gtest.h>

#include "GiftTable.h"

namespace kserver {
namespace {

TEST(GiftTable, ReadsCodesSkippingBlanksAndComments) {
  GiftTable table;
  std::string error;
  // Two of the five lines hold no entry, and the second entry has leading blanks, a tab between
  // its fields and a trailing comment, so a size of 2 shows all of that was stripped.
  ASSERT_TRUE(table.loadText("# codes\n\nWELCOME COINS=500 k1\n  spring\tCOINS=20 k2 # note\n",
                             error))
      << error;
  EXPECT_EQ(table.size(), 2u);
  // The file spells it "spring", so this finds it only if letter case is ignored. It is an ASSERT
  // because the next line dereferences the result.
  ASSERT_NE(table.find("Spring"), nullptr);
  EXPECT_EQ(table.find("SPRING")->reward, "COINS=20");
  EXPECT_EQ(table.find("welcome")->key, "k1");
  EXPECT_EQ(table.find("WELCOMEX"), nullptr);
}

TEST(GiftTable, RefusesABadLineNamingIt) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The number before the colon counts lines from 1: in the "ok" case the first line is fine and
  // the second lacks "=AMOUNT", giving "2:". "A" followed by "a" is a duplicate because codes
  // ignore case.
  const Case cases[] = {
      {"A COINS=1\n", "1: expected CODE TYPE=AMOUNT KEY [cap=N]"},
      {"A COINS=1 k extra\n", "1: expected CODE TYPE=AMOUNT KEY [cap=N]"},
      {"A COINS=1 k cap=0\n", "1: expected CODE TYPE=AMOUNT KEY [cap=N]"},
      {"A COINS=1 k cap=5 more\n", "1: expected CODE TYPE=AMOUNT KEY [cap=N]"},
      {"ok COINS=1 k\nB COINS k\n", "2: bad reward, expected e.g. COINS=500"},
      {"B =5 k\n", "1: bad reward, expected e.g. COINS=500"},
      {"B COINS=-5 k\n", "1: bad reward, expected e.g. COINS=500"},
      {"B COINS=1234567890 k\n", "1: bad reward, expected e.g. COINS=500"},
      {"A COINS=1 k\na COINS=2 k\n", "2: code listed twice"},
      {"\xC3\xA9t\xC3\xA9 COINS=1 k\n", "1: bad code"},
  };
  for (const Case& c : cases) {
    GiftTable table;
    std::string error;
    EXPECT_FALSE(table.loadText(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // One bad line rejects the whole text, so even the good "ok" entry before it is not kept.
    EXPECT_EQ(table.size(), 0u);
  }
}

TEST(GiftTable, ShippedFileLoads) {
  GiftTable table;
  std::string error;
  EXPECT_TRUE(table.loadFile(KESTRUNE_SERVER_DATA "/gifts.txt", error)) << error;
  EXPECT_GT(table.size(), 0u);
}

}  // namespace
}  // namespace kserver

#include "game/LevelFields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Utility.h"

using quorvane::Utility;

// The in-place reader must read every field exactly as the string-splitting
// one did, odd text included.
TEST(LevelFields, ReadsFieldsAsSplitAndAtoiDo) {
  const char* texts[] = {"",         "1|0|1",     "|",          "||2|",         " 7| -3|+4|x|5x|--1",
                         "12345678901234567890|2", "-2147483649|2147483648", "\t9|\n8|\v7", "0,0,0,16",
                         "1,2,3,4,",  "a"};
  for (const char* text : texts) {
    for (char sep : {'|', ','}) {
      SCOPED_TRACE(std::string(text) + " split by " + sep);
      const std::vector<int> expected = Utility::split2ArrInt(text, sep);
      std::vector<int> read;
      const size_t n = LevelFields::forEachInt(text, sep, [&read](size_t i, int v) {
        EXPECT_EQ(i, read.size());
        read.push_back(v);
      });
      EXPECT_EQ(read, expected);
      EXPECT_EQ(n, expected.size());
      EXPECT_EQ(LevelFields::count(text, sep), expected.size());
      std::vector<std::string> fields;
      LevelFields::forEachField(text, sep, [&fields](std::string_view f) { fields.emplace_back(f); });
      EXPECT_EQ(fields, Utility::split(text, sep));
    }
  }
  int two[2] = {};
  EXPECT_TRUE(LevelFields::readInts("3,-4", ',', two, 2));
  EXPECT_EQ(two[0], 3);
  EXPECT_EQ(two[1], -4);
  EXPECT_FALSE(LevelFields::readInts("3,4,5", ',', two, 2));
  EXPECT_FALSE(LevelFields::readInts("", ',', two, 2));
}

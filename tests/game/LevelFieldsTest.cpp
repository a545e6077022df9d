/*
 * Holds the LevelFields readers, which walk a text in place, to the results of the Utility
 * functions that split it into strings. The first test sends each text through both routes with
 * either separator and compares numbers, indices, counts and raw fields, then tries readInts on a
 * fixed-size array. The second does the same for records of four numbers, comparing each record's
 * text, whether it was accepted, and its values. Expected values are computed by Utility at run
 * time, so a change in its parsing moves the expectation too.
 */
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
                         "1,2,3,4,",  "a",         "123456789|1234567890|007|9x|5 |2147483647"};
  for (const char* text : texts) {
    for (char sep : {'|', ','}) {
      SCOPED_TRACE(std::string(text) + " split by " + sep);
      const std::vector<int> expected = Utility::split2ArrInt(text, sep);
      std::vector<int> read;
      const size_t n = LevelFields::forEachInt(text, sep, [&read](size_t i, int v) {
        // The index must equal the number of values already read, so fields arrive in order from 0
        // without gaps.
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
  // readInts succeeds only on exactly the count asked for: three numbers, or an empty text, do not
  // fill two slots.
  EXPECT_FALSE(LevelFields::readInts("3,4,5", ',', two, 2));
  EXPECT_FALSE(LevelFields::readInts("", ',', two, 2));
}

// Records ("image,column,row,trans|...") read in one pass must match
// splitting the records and reading each one's numbers.
TEST(LevelFields, ReadsRecordsAsSplittingThemDoes) {
  const char* texts[] = {"",        "|",           "0,0,0,16|1,1,0,16", "1,2,3|4,5,6,7,8|9,9,9,9|", " 1, -2,+3,4x|x|,,,",
                         "1,2,3,",  "||7,7,7,7",   "123456789,1234567890,12345678901234567890,-0",
                         "99999999999,0,0,0|2147483648,-2147483649,1,1"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    struct Record {
      std::string text;
      bool ok;
      std::vector<int> values;
      bool operator==(const Record& o) const { return text == o.text && ok == o.ok && values == o.values; }
    };
    std::vector<Record> expected;
    for (const std::string& record : Utility::split(text, '|')) {
      const std::vector<int> ints = Utility::split2ArrInt(record, ',');
      // A record without exactly four numbers, such as "4,5,6,7,8", keeps an empty list on both
      // sides, so the numbers behind v are compared only where ok is true.
      expected.push_back({record, ints.size() == 4, ints.size() == 4 ? ints : std::vector<int>{}});
      int v[4];
      EXPECT_EQ(LevelFields::readInts(record, ',', v, 4), ints.size() == 4) << record;
      if (ints.size() == 4) {
        EXPECT_EQ(std::vector<int>(v, v + 4), ints) << record;
      }
    }
    std::vector<Record> read;
    LevelFields::forEachRecord<4>(text, '|', ',', [&read](std::string_view record, const int* v, bool ok) {
      read.push_back({std::string(record), ok, ok ? std::vector<int>(v, v + 4) : std::vector<int>{}});
    });
    EXPECT_TRUE(read == expected);
  }
}

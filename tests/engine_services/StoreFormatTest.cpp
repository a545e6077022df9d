// The store's first line carries the format name the application gives it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/services/KeyValueStore.h"

namespace {

using engine::KeyValueStore;

TEST(StoreFormat, TheApplicationNamesTheFormatOnTheFirstLine) {
  const std::map<std::string, std::string> values{{"data", "coins"}};
  KeyValueStore::setFormatName("kestrune-store");
  const std::string ours = KeyValueStore::encode(values);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(ours.rfind("kestrune-store 1\n", 0), 0u);
  std::map<std::string, std::string> read;
  EXPECT_TRUE(KeyValueStore::decode(ours, read));
  EXPECT_EQ(read, values);

  KeyValueStore::setFormatName("other-store");
  EXPECT_FALSE(KeyValueStore::decode(ours, read)) << "another program's file reads as damaged";
  // The name is static state that outlives this test, so "other-store" must not stay set for later
  // ones.
  KeyValueStore::setFormatName("store");
}

}  // namespace

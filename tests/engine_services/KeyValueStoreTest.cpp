/*
 * Checks that string pairs survive a write to disk and back, and that damaged, half-written or
 * unwritable files lose nothing that was there before. Tests read back through a second
 * KeyValueStore, so the values come from the file and not from the first object's memory. A flush
 * first writes a temporary file and then renames it over the store, and several tests look at the
 * folder as well as at the values.
 */
#include "engine/services/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine_services/ServiceTestSupport.h"

namespace {

using engine::KeyValueStore;
using Values = std::map<std::string, std::string>;

// These entries break a layout that splits on newlines, stops at a NUL or treats an empty key or
// value as absent. "nul" needs its length 3, or it would shrink to "a".
const Values kAwkward = {
    {"data", "<k n=\"coins\">120</k>\n<k n=\"level\">3</k>"},
    {"with\nnewline key", "v 12\nk 3\nsum 0000000000000000\n"},  // looks like the layout
    {"nul", std::string("a\0b", 3)},
    {"empty", ""},
    {"", "empty key"},
    {"big", std::string(100000, 'x')},
    {"utf8", "\xC3\xA9t\xC3\xA9 \xF0\x9F\xA6\x8A"},
};

class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::string storePath() const { return dir_.file("kestrune.store"); }
  std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Looks up only the keys in expected, so a surplus key in the store goes unnoticed; the caller
  // has to test for "gone" on its own.
  static Values contents(const KeyValueStore& store, const Values& expected) {
    Values got;
    for (const auto& [key, value] : expected)
      if (store.has(key)) got[key] = store.getString(key);
    return got;
  }
  svctest::TempDir dir_;
};

TEST_F(KeyValueStoreTest, ValuesSurviveAFlushAndReopen) {
  KeyValueStore store;
  EXPECT_TRUE(store.open(storePath())) << "an absent file is an empty store";
  EXPECT_EQ(store.getString("data", "none"), "none");
  for (const auto& [key, value] : kAwkward) store.setString(key, value);
  store.setString("gone", "soon");
  store.erase("gone");
  ASSERT_TRUE(store.flush());

  KeyValueStore again;
  ASSERT_TRUE(again.open(storePath()));
  EXPECT_EQ(contents(again, kAwkward), kAwkward);
  EXPECT_FALSE(again.has("gone"));
  EXPECT_EQ(folderNames(), std::vector<std::string>{"kestrune.store"}) << "no temporary left";
}

TEST_F(KeyValueStoreTest, EveryTruncationOrChangedByteIsDetected) {
  const std::string bytes = KeyValueStore::encode({{"coins", "120"}, {"name", "Fox\nTail"}});
  Values out;
  // The untouched bytes must decode first, or the refusals below would prove nothing.
  ASSERT_TRUE(KeyValueStore::decode(bytes, out));
  for (size_t length = 0; length < bytes.size(); ++length)
    EXPECT_FALSE(KeyValueStore::decode(bytes.substr(0, length), out)) << "cut at " << length;
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string garbled = bytes;
    // XOR with a non-zero value changes the byte whatever it was: '1' (0x31) becomes 0x10.
    garbled[i] = static_cast<char>(garbled[i] ^ 0x21);
    EXPECT_FALSE(KeyValueStore::decode(garbled, out)) << "byte " << i;
  }
  EXPECT_FALSE(KeyValueStore::decode(bytes + "x", out)) << "trailing bytes";
}

TEST_F(KeyValueStoreTest, ADamagedFileIsMovedAsideAndNotOverwritten) {
  // A file that exists but is empty counts as damaged, unlike an absent one, which opens as an
  // empty store.
  const std::string damaged[] = {"", "kestrune-store 1\nk 5\ncoi", "garbage\x01\x02"};
  KeyValueStore store;
  for (size_t n = 0; n < std::size(damaged); ++n) {
    dir_.write("kestrune.store", damaged[n]);
    EXPECT_FALSE(store.open(storePath())) << n;
    EXPECT_FALSE(store.has("coins"));
    // The number rises because the earlier copies stay in the folder: the third damaged file
    // becomes ".corrupt-3" and replaces neither of the others.
    std::string aside = storePath() + ".corrupt-" + std::to_string(n + 1);
    EXPECT_EQ(svctest::readFile(aside), damaged[n]) << "kept as it was";
    EXPECT_FALSE(svctest::fileExists(storePath()));
  }

  store.setString("coins", "5");
  ASSERT_TRUE(store.flush());
  KeyValueStore again;
  EXPECT_TRUE(again.open(storePath()));
  EXPECT_EQ(again.getString("coins"), "5");
  EXPECT_EQ(svctest::readFile(storePath() + ".corrupt-1"), "");
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"kestrune.store", "kestrune.store.corrupt-1",
                                                     "kestrune.store.corrupt-2",
                                                     "kestrune.store.corrupt-3"}));
}

TEST_F(KeyValueStoreTest, AWriteInterruptedBeforeTheRenameLeavesTheOldValues) {
  KeyValueStore store;
  store.open(storePath());
  store.setString("coins", "100");
  ASSERT_TRUE(store.flush());
  store.setString("coins", "999");
  std::string temp = store.writeTempFile();  // then the "crash"
  ASSERT_NE(temp, "");
  ASSERT_TRUE(svctest::fileExists(temp));
  // The temporary must share the store's folder, since a rename replaces a file in one step only
  // within one file system.
  EXPECT_EQ(std::filesystem::path(temp).parent_path(), std::filesystem::path(dir_.path()));

  KeyValueStore afterCrash;
  EXPECT_TRUE(afterCrash.open(storePath()));
  EXPECT_EQ(afterCrash.getString("coins"), "100");
  EXPECT_FALSE(svctest::fileExists(temp)) << "the leftover is cleaned up";
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenSaysSoAndKeepsItsValues) {
  // A regular file in the place of a folder makes every write below it fail, even for a user whom
  // permissions do not stop.
  dir_.write("blocker", "a file where the data folder should be");
  KeyValueStore store;
  // Nothing exists at that path, so opening still succeeds and the trouble shows only at the
  // flush.
  EXPECT_TRUE(store.open(dir_.file("blocker/kestrune.store")));
  store.setString("coins", "7");
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(store.getString("coins"), "7");

  KeyValueStore unopened;
  EXPECT_FALSE(unopened.flush());
}

TEST_F(KeyValueStoreTest, FlushMakesAMissingDataFolder) {
  KeyValueStore store;
  // Two folder levels are missing; open accepts the path as it is, and flush has to create both.
  const std::string path = dir_.file("share/kestrune/kestrune.store");
  EXPECT_TRUE(store.open(path));
  store.setString("coins", "1");
  ASSERT_TRUE(store.flush());
  KeyValueStore again;
  again.open(path);
  EXPECT_EQ(again.getString("coins"), "1");
}

}  // namespace

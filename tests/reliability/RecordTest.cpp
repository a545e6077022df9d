// The settings record round-trips every value it is given, and a record
// that does not parse is kept aside before defaults are saved over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AppSetting.h"
#include "core/Crypto.h"
#include "engine/services/KeyValueStore.h"
#include "support/TempDir.h"
#include "xml/XmlParser.h"

using quorvane::AppSetting;
using quorvane::Crypto;

namespace {

// Puts values through AppSetting, the encrypted record and a real store file, then reads them back
// as a later launch would. AppSetting works on the process-wide store, which the fixture points at
// a file in its own folder. A test sets values or plants a record, calls reopen() to drop what is
// in memory, and loads through a fresh AppSetting. The failure tests also listen to the store's
// notices and compare the files left in the folder.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    reopen();
  }
  // The store outlives the test, while the callbacks capture the test's local variables by
  // reference. The callback therefore goes first, and then the store is emptied and taken off this
  // test's file.
  void TearDown() override {
    store().onNotice(nullptr);
    store().clear();
    store().open("");
  }
  static engine::KeyValueStore& store() { return engine::KeyValueStore::get(); }
  std::string storePath() const { return dir_.file("kestrune.store"); }
  // The next launch: the file read again, the record loaded from it.
  void reopen() {
    // Values in memory are dropped before the file is read, so that what is found afterwards came
    // from the file.
    store().clear();
    store().open(storePath());
  }
  // What a record stored under "data" loads as.
  static std::string reloaded(const std::string& key) {
    // A new object has no values of its own, so the answer comes from the loaded record.
    // "<absent>" tells a missing key from one stored with an empty value.
    AppSetting again;
    again.load();
    return again.getString(key, "<absent>");
  }
  // Valid UTF-8 and no element left open: what the next launch can parse.
  static bool recordParses(const AppSetting& setting) {
    // The record is a row of elements side by side, and XML needs a single root, so one is put
    // around it. A null result means that the text was refused.
    std::unique_ptr<quorvane::XmlNode> root(
        quorvane::XmlParser::parseText("<root>" + setting.plainRecord() + "</root>"));
    return root != nullptr;
  }

  testsupport::TempDir dir_{"kestrune-record"};
};

struct Awkward {
  const char* name;
  // A std::string rather than a C string, because some values hold a NUL byte.
  std::string value;
};

std::string allBytes() {
  std::string bytes;
  // The counter is an int because an unsigned char could not reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST_F(RecordTest, EveryValueComesBackUnchanged) {
  // These are values that plain XML or UTF-8 would lose or refuse. C0 AF is an overlong form of
  // "/", and F4 90 80 80 would be U+110000, one past the last code point. An XML reader turns
  // "\r\n" into "\n", so carriage returns need protection too. The characters U+F700 and U+F7FF
  // must come back as themselves, not as bytes they might stand for.
  const std::vector<Awkward> cases = {
      {"control character", "Fox\x01Tail"},
      {"NUL inside", std::string("a\0b", 3)},
      {"escape and bell", "\x1b[31m\x07"},
      {"lone continuation byte", "caf\x80"},
      {"truncated sequence", "caf\xC3"},
      {"overlong slash", "\xC0\xAF"},
      {"surrogate half", "\xED\xA0\x80"},
      {"not a character", "\xEF\xBF\xBE\xEF\xBF\xBF"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"the private-use escapes themselves", "\xEF\x9C\x80\xEF\x9F\xBF"},
      {"carriage returns", "one\r\ntwo\rthree\n"},
      {"markup characters", "<b>&amp;</b> ]]> \"'"},
      {"tabs and spaces at the ends", "\t  name  \t"},
      {"real UTF-8", "\xC3\xA9t\xC3\xA9 \xE7\x8B\x90 \xF0\x9F\xA6\x8A"},
      {"every byte", allBytes()},
  };
  for (const Awkward& c : cases) {
    AppSetting setting;
    setting.setNameHighScore(c.value);
    EXPECT_EQ(setting.nameHighScore(), c.value) << c.name;
    EXPECT_TRUE(recordParses(setting)) << c.name;
    // Nothing is saved explicitly before this, so the setter itself must have brought the value to
    // the file.
    reopen();
    EXPECT_EQ(reloaded("username"), c.value) << c.name;
  }
}

TEST_F(RecordTest, PlainValuesAreStoredAsBefore) {
  AppSetting setting;
  setting.setNameHighScore("Fox & Co <3>");
  setting.setCoins(120);
  // The exact text is pinned. Coins come first although the name was set first, so the order of
  // the elements does not follow the order of the calls, and ordinary text changes only in its
  // markup characters.
  EXPECT_EQ(setting.plainRecord(),
            "<sys_coins>120</sys_coins><username>Fox &amp; Co &lt;3&gt;</username>");
}

TEST_F(RecordTest, RecordsWrittenBeforeTheEncodingStillLoad) {
  const std::string old =
      "<level>1,250|2,180</level><sys_coins>75</sys_coins><sys_lang>vi</sys_lang>"
      "<username>Ng\xC3\xA2n &amp; Fox</username>";
  // The text is planted directly, past the setters, so that loading is tested on a record that
  // today's encoding did not write.
  store().setString(AppSetting::kStoreKey, Crypto::encrypt(old));
  AppSetting setting;
  setting.load();
  EXPECT_EQ(setting.coins(), 75);
  EXPECT_EQ(setting.language(), "vi");
  EXPECT_EQ(setting.nameHighScore(), "Ng\xC3\xA2n & Fox");
  EXPECT_EQ(setting.getString("level", ""), "1,250|2,180");
}

TEST_F(RecordTest, OverLongValuesAreCutWholeWhereTheyAreSet) {
  // The limit counts the encoded text, not the bytes given: 5000 "&" are below 9978, yet they are
  // cut because each becomes "&amp;", 25000 bytes together. The last case has 9979 bytes, one too
  // many.
  const std::vector<Awkward> cases = {
      {"plain letters", std::string(20000, 'x')},
      {"two-byte characters", [] {
         std::string s;
         for (int i = 0; i < 6000; ++i) s += "\xC3\xA9";
         return s;
       }()},
      {"escaped markup", std::string(5000, '&')},
      {"escaped bytes", std::string(9000, '\x01')},
      {"just over the limit", std::string(9978, 'y') + "z"},
  };
  for (const Awkward& c : cases) {
    AppSetting setting;
    setting.setNameHighScore(c.value);
    const std::string kept = setting.nameHighScore();
    // Three conditions together describe a good cut: shorter than the value, a true beginning of
    // it, and still long enough that it was not simply dropped.
    EXPECT_LT(kept.size(), c.value.size()) << c.name;
    EXPECT_EQ(c.value.compare(0, kept.size(), kept), 0) << c.name << ": a start of the value";
    EXPECT_GT(kept.size(), 1000u) << c.name;
    EXPECT_TRUE(recordParses(setting)) << c.name;
    reopen();
    EXPECT_EQ(reloaded("username"), kept) << c.name;
    EXPECT_EQ(reloaded("sys_open"), "<absent>") << c.name;
  }
  AppSetting fits;
  // 9978 letters are kept whole, while the 9979 above are cut, so both sides of the boundary are
  // tested. With its two tags the element is 9978 + 21 = 9999 bytes long.
  fits.setNameHighScore(std::string(9978, 'y'));
  EXPECT_EQ(fits.nameHighScore().size(), 9978u) << "the longest value that fits is kept whole";
  AppSetting twoByte;
  std::string e;
  for (int i = 0; i < 6000; ++i) e += "\xC3\xA9";
  twoByte.setNameHighScore(e);
  // Each character here takes two bytes, so an odd length would mean half a character at the end.
  EXPECT_EQ(twoByte.nameHighScore().size() % 2, 0u) << "no character cut in half";
}

TEST_F(RecordTest, ARecordThatDoesNotParseIsRecoveredElementByElementAndKeptAside) {
  struct Broken {
    std::string name, value;
    int coins;
    std::string kept;  // as the player is told
  };
  // The literal "a\x01" "b" is split because a hex escape would otherwise take the b as a digit.
  // In the third case the coins are 12 and not the 7 inside the unclosed element. The last case is
  // balanced and still expected to fail, so depth alone is enough for a record to be refused.
  const std::vector<Broken> broken = {
      {"an element left open", "<sys_coins>900</sys_coins><level>1,250|2,1", 900, "coins"},
      {"a control character from an older game", "<username>a\x01" "b</username><sys_coins>900</sys_coins>", 900,
       "coins and settings"},
      {"a broken element between sound ones",
       "<level>1,250|2,300</level><sys_lang>vi<sys_coins>7</sys_coins><sys_soundbg>0.25</sys_soundbg>"
       "<sys_coins>12</sys_coins>",
       12, "coins, progress and settings"},
      {"nested a hundred thousand deep", [] {
         std::string s;
         for (int i = 0; i < 100000; ++i) s += "<a>";
         return s;
       }(), 0, ""},
      {"deep but well formed", [] {
         std::string s;
         for (int i = 0; i < 5000; ++i) s += "<a>";
         for (int i = 0; i < 5000; ++i) s += "</a>";
         return s;
       }(), 0, ""},
  };
  // The cases share one folder, and each moves one more file aside, so the number goes up with
  // them: the third case expects .corrupt-3.
  int aside = 0;
  for (const Broken& c : broken) {
    store().setString(AppSetting::kStoreKey, Crypto::encrypt(c.value));
    ASSERT_TRUE(store().flush()) << c.name;
    // The bytes are taken before the load, because the load is what moves the file.
    const std::string saved = testsupport::readFile(storePath());
    reopen();
    std::vector<engine::StoreNotice> told;
    // The listener is set after the file has been opened, so the one notice expected comes from
    // loading the record: the store file is sound, and the fault lies inside it.
    store().onNotice([&told](const engine::StoreNotice& n) { told.push_back(n); });

    AppSetting setting;
    setting.load();
    EXPECT_EQ(setting.coins(), c.coins) << c.name;
    const std::string asidePath = storePath() + ".corrupt-" + std::to_string(++aside);
    EXPECT_EQ(testsupport::readFile(asidePath), saved) << c.name << ": kept as it was";
    ASSERT_EQ(told.size(), 1u) << c.name;
    EXPECT_EQ(told[0].kind, engine::StoreNotice::Kind::kMovedAside);
    EXPECT_EQ(told[0].asidePath, asidePath);
    EXPECT_EQ(told[0].kept, c.kept) << c.name;

    setting.setCountOpen(1);  // the start-up save
    EXPECT_EQ(testsupport::readFile(asidePath), saved) << c.name << ": not overwritten";
    reopen();
    EXPECT_EQ(reloaded("sys_open"), "1") << c.name << ": the new record";
    // A record without recovered coins must not hold the key at all, so 0 is expected as absent
    // and not as "0".
    EXPECT_EQ(reloaded("sys_coins"), c.coins ? std::to_string(c.coins) : "<absent>") << c.name << ": what was kept";
    // `told` ends with this turn of the loop, so the callback that refers to it has to go first.
    store().onNotice(nullptr);
  }
}

TEST_F(RecordTest, ARecordThatCannotBeKeptAsideIsNeverWrittenOver) {
  store().setString(AppSetting::kStoreKey, Crypto::encrypt("<sys_coins>900"));
  ASSERT_TRUE(store().flush());
  const std::string saved = testsupport::readFile(storePath());
  // The names .corrupt-1 to .corrupt-1000 are taken, and the store is expected to give up rather
  // than replace one of them.
  for (int n = 1; n <= 1000; ++n) dir_.write("kestrune.store.corrupt-" + std::to_string(n), "");
  reopen();
  std::vector<engine::StoreNotice::Kind> told;
  store().onNotice([&told](const engine::StoreNotice& n) { told.push_back(n.kind); });
  AppSetting setting;
  setting.load();
  setting.setCountOpen(1);
  setting.setCoins(5);
  // save() answers 0 when nothing was written.
  EXPECT_EQ(setting.save(), 0) << "the save says it failed";
  EXPECT_EQ(testsupport::readFile(storePath()), saved);
  // Two setters and a save follow the failed move, yet a single write failure is reported, after
  // the notice about the move.
  EXPECT_EQ(told, (std::vector<engine::StoreNotice::Kind>{engine::StoreNotice::Kind::kNotMovedAside,
                                                          engine::StoreNotice::Kind::kWriteFailed}))
      << "told once each, not at every save";
}

}  // namespace

/*
 * Sets values in the shared settings object, opens the save file again as a new launch would, and
 * checks what load() brings back. A value travels from memory through plain element text and
 * Crypto's scrambling into the key-value store, and load() takes the reverse path. Where a check
 * is about the disk, openStore() has to come before load(), or the store would answer from memory.
 * The level list is one string of "level,score" pairs joined by '|', so its checks compare text.
 * The Crypto suite at the end needs neither engine nor store.
 */
#include "core/AppSetting.h"

#include <set>

#include "CoreFixture.h"
#include "core/Crypto.h"
#include "core/LevelModel.h"
#include "core/Utility.h"
#include "engine/base/RefArray.h"

using quorvane::AppCore;
using quorvane::AppSetting;
using quorvane::Crypto;

namespace {

// A missing key and an empty list both read as "" here.
std::string levelText(const AppSetting& s) { return s.getString("level", ""); }

// Goes around setLevelModel(), so a test can plant gaps and broken elements that call would
// refuse.
void storeLevels(AppSetting& s, const std::string& text) { s.setString("level", text); }

}  // namespace

class AppSettingTest : public CoreTest {};

TEST_F(AppSettingTest, FirstRunStartsFromDefaultsAndCountsTheLaunch) {
  setting().init();
  EXPECT_EQ(setting().countOpen(), 1);
  EXPECT_EQ(setting().language(), "en");
  EXPECT_FLOAT_EQ(setting().soundBg(), 0.5f);
  EXPECT_TRUE(setting().soundEffect());
  EXPECT_EQ(setting().coins(), 0);
  EXPECT_EQ(setting().rateApp(), 0);
  EXPECT_EQ(setting().nameHighScore(), "");
  // init() also hands the values on to the managers: a new SoundManager starts at 0.6, so 0.5
  // comes from the settings.
  EXPECT_FLOAT_EQ(AppCore::Sound.bgVolume(), 0.5f);
  EXPECT_TRUE(AppCore::Sound.isEffectEnable());
  EXPECT_EQ(AppCore::Language.langCode(), "en");

  openStore();  // the next launch
  // load() drops the values in memory, so the 1 that init() raises to 2 must come from the file.
  // Without it the check would pass on memory alone.
  setting().load();
  setting().init();
  EXPECT_EQ(setting().countOpen(), 2);
}

// No save() is called: each setter has to store the record itself. The values differ from the
// first-run defaults, so a setter that failed to write would show after the reload.
TEST_F(AppSettingTest, EverySetterWritesTheRecordThrough) {
  setting().setCoins(120);
  setting().setRateApp(2);
  setting().likeFacebook(1);
  setting().followTwitter(1);
  setting().setNameHighScore("Vixen");
  setting().IPAddress("10.0.0.1");
  setting().UserAgent("agent/1");
  setting().setSoundBg(0.33f);
  setting().setSoundEffect(false);
  setting().setCountOpen(9);
  openStore();
  setting().load();
  EXPECT_EQ(setting().coins(), 120);
  EXPECT_EQ(setting().rateApp(), 2);
  EXPECT_EQ(setting().likeFacebook(), 1);
  EXPECT_EQ(setting().followTwitter(), 1);
  EXPECT_EQ(setting().nameHighScore(), "Vixen");
  EXPECT_EQ(setting().IPAddress(), "10.0.0.1");
  EXPECT_EQ(setting().UserAgent(), "agent/1");
  EXPECT_FLOAT_EQ(setting().soundBg(), 0.33f);
  EXPECT_FALSE(setting().soundEffect());
  EXPECT_EQ(setting().countOpen(), 9);
}

TEST_F(AppSettingTest, AnInterruptedSaveKeepsThePreviousRecord) {
  setting().setCoins(10);
  // The next save gets as far as its temporary file, then the process dies.
  auto& store = engine::KeyValueStore::get();
  // Changes the store's memory but not the saved file, which still holds 10.
  store.setString(AppSetting::kStoreKey, Crypto::encrypt("<sys_coins>99</sys_coins>"));
  ASSERT_FALSE(store.writeTempFile().empty());
  // Forgets the 99 held in memory and reads the real file, not the temporary one beside it.
  openStore();
  setting().load();
  EXPECT_EQ(setting().coins(), 10);
}

TEST_F(AppSettingTest, SaveReportsWhetherTheRecordReachedTheDisk) {
  EXPECT_EQ(setting().save(), 1);
  const std::string notAFolder = dataDir_.file("plain-file");
  std::fclose(std::fopen(notAFolder.c_str(), "w"));
  // A path below a plain file cannot be opened whatever the user's rights, so the save is sure to
  // fail.
  engine::KeyValueStore::get().open(notAFolder + "/kestrune.store");
  EXPECT_EQ(setting().save(), 0);
  setting().setCoins(4);  // still usable in memory
  EXPECT_EQ(setting().coins(), 4);
}

TEST_F(AppSettingTest, StoredFormIsScrambledKeyElementsInKeyOrder) {
  setting().setString("b", "2");
  setting().setString("a", "x<y&z>");
  // "b" was set first but "a" comes out first. The escaped text is 31 bytes long, so the scrambled
  // form below has 31 * 4 = 124 characters.
  EXPECT_EQ(setting().plainRecord(), "<a>x&lt;y&amp;z&gt;</a><b>2</b>");
  std::string stored = engine::KeyValueStore::get().getString("data");
  EXPECT_EQ(stored.size(), setting().plainRecord().size() * 4);
  EXPECT_EQ(Crypto::decrypt(stored), setting().plainRecord());
  EXPECT_EQ(stored.find("<a>"), std::string::npos);
}

TEST_F(AppSettingTest, NamesWithMarkupSurviveSaveAndLoad) {
  // The second name carries a closing tag and a coins element, which would become real ones if
  // written unescaped. The third already looks escaped and must not come back as a bare "&".
  const std::string names[] = {"<Fox & Co>", "a</username><sys_coins>999", "&amp;", "é ü 狐"};
  for (const std::string& name : names) {
    setting().setNameHighScore(name);
    openStore();
    setting().load();
    EXPECT_EQ(setting().nameHighScore(), name);
    // Still 0, so the 999 inside the second name stayed text.
    EXPECT_EQ(setting().coins(), 0) << name;
  }
}

TEST_F(AppSettingTest, UnreadableRecordsKeepOnlyTheirWholeElements) {
  auto& store = engine::KeyValueStore::get();
  // The last record is cut to 41 characters: ten whole groups of four and one left over. They
  // decode to the ten bytes "<sys_coins", an opening tag without its end, so no element is found.
  const std::pair<std::string, int> broken[] = {
      {"not scrambled at all", 0},
      {Crypto::encrypt("<sys_coins>5</sys_coins><unclosed>"), 5},
      {Crypto::encrypt("<sys_coins>5</sys_coins>").substr(0, 41), 0},
  };
  for (const auto& [record, coins] : broken) {
    store.setString("data", record);
    setting().load();
    EXPECT_EQ(setting().coins(), coins);
    EXPECT_EQ(setting().language(), "en");
    // The language read above is a default and not an entry: the map holds the coins or nothing.
    EXPECT_EQ(setting().values().size(), coins ? 1u : 0u);
  }
  // The next save replaces the bad record.
  setting().setCoins(3);
  openStore();
  setting().load();
  EXPECT_EQ(setting().coins(), 3);
}

TEST_F(AppSettingTest, NumericKeysHoldingTextReadAsZero) {
  setting().setString("sys_coins", "lots");
  EXPECT_EQ(setting().coins(), 0);
  // A key that is present wins over the default even when its text is no number: this gives 0, not
  // the 0.5 of a first run.
  setting().setString("sys_soundbg", "");
  EXPECT_FLOAT_EQ(setting().soundBg(), 0.0f);
}

TEST_F(AppSettingTest, EffectSwitchStoresTheEmptyTextForOff) {
  setting().setSoundEffect(false);
  // The "?" fallback tells a stored empty text from a missing key, which would read as on.
  EXPECT_EQ(setting().getString("sys_soundeffect", "?"), "");
  EXPECT_FALSE(setting().soundEffect());
  EXPECT_FALSE(AppCore::Sound.isEffectEnable());
  setting().setSoundEffect(true);
  EXPECT_EQ(setting().getString("sys_soundeffect", "?"), "1");
  EXPECT_TRUE(AppCore::Sound.isEffectEnable());
  // One call both stores the text, with six decimals, and sets the running sound manager.
  setting().setSoundBg(0.66f);
  EXPECT_EQ(setting().getString("sys_soundbg", ""), "0.660000");
  EXPECT_FLOAT_EQ(AppCore::Sound.bgVolume(), 0.66f);
}

TEST_F(AppSettingTest, LevelListRecordsOnlyTheNextLevelAndTheBetterScore) {
  struct Case {
    const char* before;
    int level;
    long score;
    const char* after;
  };
  // In the last row "x" is dropped first, which moves "3,7" up to position 2. The score 9 beats
  // its 7, so that element is replaced by "2,9", level number included.
  const Case cases[] = {
      {"1,250|2,180", 3, 100, "1,250|2,180|3,100"},  // the next level is appended
      {"1,250|2,180", 5, 100, "1,250|2,180"},        // a gap is refused
      {"1,250|2,80", 2, 50, "1,250|2,80"},           // a worse replay changes nothing
      {"1,250|2,80", 2, 80, "1,250|2,80"},           // so does an equal one
      {"1,250|2,80", 2, 90, "1,250|2,90"},           // a better one raises it
      {"", 1, 40, "1,40"},
      {"", 2, 40, ""},
      {"1,250|2,180", 0, 0, ""},                     // (0, 0) empties the list
      {"1,250", 0, 5, "1,250"},
      {"1,250", -1, 5, "1,250"},
      {"1,250|x|3,7", 2, 9, "1,250|2,9"},            // bad elements drop out; position counts
  };
  for (const Case& c : cases) {
    storeLevels(setting(), c.before);
    setting().setLevelModel(c.level, c.score);
    EXPECT_EQ(levelText(setting()), c.after) << c.before << " + " << c.level << "," << c.score;
    // Reads the file again for each row, so a change made in memory alone would fail. The next row
    // overwrites the list and starts clean.
    openStore();
    setting().load();
    EXPECT_EQ(levelText(setting()), c.after) << "after reload";
  }
}

// The game screen reports a level's end; the record keeps the balance and
// the score, and a reload finds them.
TEST_F(AppSettingTest, ALevelsEndIsSavedAsBalanceAndScore) {
  storeLevels(setting(), "1,250");
  setting().setCoins(900);
  EXPECT_EQ(setting().winBonus(1, 30.5f), 0);  // won before: no bonus
  // Has to be asked before levelWon(2, ...): once level 2 is in the list it counts as won and
  // earns no bonus.
  EXPECT_EQ(setting().winBonus(2, 30.5f), 152);
  EXPECT_EQ(setting().winBonus(2, 0), 0);

  // The number is the new balance, not an amount to add: 900 becomes 400, and the same 400 is
  // recorded as the level's score.
  setting().levelWon(2, 400);
  EXPECT_EQ(setting().coins(), 400);
  EXPECT_EQ(levelText(setting()), "1,250|2,400");
  setting().levelWon(1, 120);  // a worse replay keeps the score, not the balance
  EXPECT_EQ(setting().coins(), 120);
  EXPECT_EQ(levelText(setting()), "1,250|2,400");
  setting().levelLost(75);
  EXPECT_EQ(setting().coins(), 75);
  EXPECT_EQ(levelText(setting()), "1,250|2,400");

  openStore();
  setting().load();
  EXPECT_EQ(setting().coins(), 75);
  EXPECT_EQ(levelText(setting()), "1,250|2,400");
}

TEST_F(AppSettingTest, LevelLookupsAreByPosition) {
  storeLevels(setting(), "1,250|5,180|bad|4,7");
  engine::RefArray* list = setting().levelModels();
  // "bad" is left out of the array, so three of the four pieces remain and later ones move up.
  ASSERT_EQ(list->count(), 3u);
  EXPECT_EQ(static_cast<LevelModel*>(list->at(1))->level(), 5);
  ASSERT_NE(setting().getLevelModel(2), nullptr);
  // Positions start at 1 here but at 0 in the array. The second piece is found although its own
  // level number is 5.
  EXPECT_EQ(setting().getLevelModel(2)->score(), 180);
  EXPECT_EQ(setting().getLevelModel(3), nullptr);  // does not parse
  // Lookups count the pieces of the text, broken ones included: "4,7" is fourth here though it is
  // third in the array.
  EXPECT_EQ(setting().getLevelInfo(4)->level(), 4);
  EXPECT_EQ(setting().getLevelModel(0), nullptr);
  EXPECT_EQ(setting().getLevelModel(5), nullptr);
  storeLevels(setting(), "");
  EXPECT_TRUE(setting().levelModels()->empty());
  EXPECT_EQ(setting().getLevelModel(1), nullptr);
}

TEST_F(AppSettingTest, LevelModelsAreWrittenInOrder) {
  engine::RefArray* list = engine::RefArray::create();
  list->add(LevelModel::create(1, 10));
  list->add(LevelModel::create(2, 20));
  setting().levelModels(list);
  EXPECT_EQ(levelText(setting()), "1,10|2,20");
}

// A level needs exactly two fields. Other text gives null and not an empty model, so callers must
// check the result.
TEST_F(AppSettingTest, LevelModelText) {
  EXPECT_EQ(LevelModel::create(3, 400)->toString(), "3,400");
  LevelModel* parsed = LevelModel::create(std::string("7,-2"));
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->level(), 7);
  EXPECT_EQ(parsed->score(), 0) << "a score below zero reads as none";
  EXPECT_EQ(LevelModel::create(std::string("7")), nullptr);
  EXPECT_EQ(LevelModel::create(std::string("1,2,3")), nullptr);
  EXPECT_EQ(LevelModel::create(std::string("")), nullptr);
}

TEST_F(AppSettingTest, ResetCountsOneLaunchAndClearsLevelsOnly) {
  setting().setCoins(77);
  // Starts from 5 so that the 1 after reset() is seen to be set, not counted up.
  setting().setCountOpen(5);
  storeLevels(setting(), "1,1|2,2");
  setting().reset();
  openStore();
  setting().load();
  EXPECT_EQ(setting().countOpen(), 1);
  EXPECT_EQ(levelText(setting()), "");
  EXPECT_EQ(setting().coins(), 77);
}

// Due means any later calendar day, not just the next one: a last award in 1900 still counts in
// 2000. The rows cross a month end and a year end, where the day number falls from 31 to 1, and a
// clock set back by a day gives no award.
TEST_F(AppSettingTest, DailyAwardIsDueTheDayAfterTheLastOne) {
  struct Case { const char* last; int y, m, d; bool due; };
  const Case cases[] = {
      {"20230131", 2023, 2, 1, true},
      {"20230131", 2023, 1, 31, false},
      {"20230131", 2023, 1, 30, false},
      {"20231231", 2024, 1, 1, true},
      {"19000101", 2000, 1, 1, true},
      {"garbage", 2000, 1, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppSetting::awardDue(c.last, c.y, c.m, c.d), c.due) << c.last << " " << c.y << c.m << c.d;
  }
}

TEST_F(AppSettingTest, TakingTheDailyAwardStoresToday) {
  EXPECT_TRUE(setting().dailyAward());  // never taken
  // With false the call stores nothing, so the award stays open. Only true writes the date.
  setting().dailyAward(false);
  EXPECT_EQ(setting().getString("last_day", "none"), "none");
  setting().dailyAward(true);
  std::tm now = quorvane::Utility::getCurrentTime();
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions. Zero padding keeps the
  // text at eight digits.
  EXPECT_EQ(setting().getString("last_day", ""),
            quorvane::Utility::formatString("%04d%02d%02d", now.tm_year + 1900, now.tm_mon + 1,
                                            now.tm_mday));
  EXPECT_FALSE(setting().dailyAward());
}

// An index has six bits, so it needs 64 characters, and two equal ones could not be told apart
// when decoding. The space lies outside the accepted range, which lets a later test use it as a
// foreign character.
TEST(CryptoTest, AlphabetHasSixtyFourDistinctPrintableCharacters) {
  std::set<char> seen(Crypto::CODE, Crypto::CODE + 64);
  EXPECT_EQ(seen.size(), 64u);
  EXPECT_EQ(Crypto::CODE[64], '\0');
  for (char c : seen) EXPECT_TRUE(c > 0x20 && c < 0x7F) << c;
}

TEST(CryptoTest, EveryByteRoundTripsAtEveryPosition) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // 768 bytes, zero and negative char values among them, become 3072 characters, so no byte may
  // act as a terminator.
  std::string text = all + all + all;
  std::string scrambled = Crypto::encrypt(text);
  EXPECT_EQ(scrambled.size(), text.size() * 4);
  EXPECT_EQ(Crypto::decrypt(scrambled), text);
  // The same byte looks different along the text.
  EXPECT_NE(Crypto::encrypt(0, 'a'), Crypto::encrypt(1, 'a'));
}

// The product with 16 leaves the low four bits of an index free, and they carry four bits of the
// byte. Position and byte value alter just the upper two, so decoding needs no position.
TEST(CryptoTest, ByteRuleAndTrailingGroups) {
  // index_k = ((s + k) * 16 | b >> 4k) & 63, s = position + signed byte.
  const std::string one = Crypto::encrypt(0, 0x21);
  // 33 * 16 = 528, or'ed with 33 gives 561, and the low six bits of that are 49.
  EXPECT_EQ(one[0], Crypto::CODE[((0x21 * 16) | 0x21) & 63]);
  EXPECT_EQ(one[1], Crypto::CODE[(((0x21 + 1) * 16) | 0x02) & 63]);
  const std::string neg = Crypto::encrypt(3, 0xF0);  // -16
  // The shift keeps the sign, so -16 >> 8 is -1: all bits are set and the index is 63.
  EXPECT_EQ(neg[2], Crypto::CODE[(((3 - 16 + 2) * 16) | (-16 >> 8)) & 63]);
  EXPECT_EQ(Crypto::decrypt(neg), "\xF0");

  std::string scrambled = Crypto::encrypt("abc");
  // Two extra characters are less than a group of four and are ignored. Below, 10 characters hold
  // two whole groups and 3 hold none.
  EXPECT_EQ(Crypto::decrypt(scrambled + "xy"), "abc");
  EXPECT_EQ(Crypto::decrypt(scrambled.substr(0, 10)), "ab");
  EXPECT_EQ(Crypto::decrypt("abc"), "");
  // Characters outside the alphabet count as index 15.
  EXPECT_EQ(Crypto::decrypt(' ', ' ', ' ', ' '), 0xFFFF);
}

#pragma once
// The game's one persistent record: coins, options, language, progress.
// Every setter writes the whole record through at once, scrambled, under
// the key "data" of the engine's key-value store (whose writes are atomic).
#include <map>
#include <string>

#include "core/Counter.h"

namespace engine {
class RefArray;
}
class LevelModel;

namespace quorvane {

class AppSetting {
 public:
  static constexpr const char* kStoreKey = "data";

  AppSetting() = default;
  virtual ~AppSetting() = default;

  // Loads the record, applies language and sound, counts this launch.
  void init();
  // Reads the stored record; a missing or unreadable one leaves defaults.
  void load();
  // 1 once the record is on disk, 0 when the store could not write it.
  int save();
  // Launch count back to 1 and the level list emptied; coins stay.
  void reset();

  virtual std::string IPAddress() const { return getString("sys_ip", ""); }
  virtual void IPAddress(const std::string& ip) { setString("sys_ip", ip); }
  virtual std::string UserAgent() const { return getString("sys_useragent", ""); }
  virtual void UserAgent(const std::string& agent) { setString("sys_useragent", agent); }
  virtual std::string language() const { return getString("sys_lang", "en"); }
  virtual void setLanguage(const std::string& code) { setString("sys_lang", code); }
  virtual bool soundEffect() const { return getBool("sys_soundeffect", true); }
  virtual void setSoundEffect(bool on);
  virtual float soundBg() const { return getFloat("sys_soundbg", 0.5f); }
  virtual void setSoundBg(float volume);
  virtual int countOpen() const { return counter::clamp(getInt("sys_open", 0)); }
  virtual void setCountOpen(int count) { setInt("sys_open", count); }
  virtual int rateApp() const { return getInt("sys_rateapp", 0); }
  virtual void setRateApp(int answer) { setInt("sys_rateapp", answer); }
  virtual std::string nameHighScore() const { return getString("username", ""); }
  virtual void setNameHighScore(const std::string& name) { setString("username", name); }

  // Completed levels in order, as a new autoreleased array of LevelModel.
  virtual engine::RefArray* levelModels() const;
  virtual LevelModel* getLevelInfo(int level) const { return getLevelModel(level); }
  virtual void levelModels(engine::RefArray* list);
  // By position: element level-1 of the list, or null.
  virtual LevelModel* getLevelModel(int level) const;
  // Records only the level right after the last completed one, keeps the
  // better score of a replay, and (0, 0) empties the list.
  virtual void setLevelModel(int level, long score);

  virtual int likeFacebook() const { return getInt("facebook_like", 0); }
  virtual void likeFacebook(int taken) { setInt("facebook_like", taken); }
  virtual int followTwitter() const { return getInt("twitter_follow", 0); }
  virtual void followTwitter(int taken) { setInt("twitter_follow", taken); }
  // True when today is later than the day of the last award.
  virtual bool dailyAward() const;
  // true stores today; false does nothing.
  virtual void dailyAward(bool taken);

  // The end of a level, as the game screen reports it; the record saves.
  // Time left pays kBonusPerSecond coins a second, only the first time a
  // level is won.
  static constexpr long kBonusPerSecond = 5;
  long winBonus(int level, float secondsLeft) const;
  // A won level's score (its coins and bonus) is recorded, as setLevelModel
  // does, and becomes the balance.
  void levelWon(int level, long score);
  // A lost level's coins become the balance.
  void levelLost(long coins) { setCoins(coins); }

  // Coins, launches and scores saturate at counter::kCeiling (Counter.h).
  int coins() const { return counter::clamp(getInt("sys_coins", 0)); }
  void setCoins(long long coins) { setInt("sys_coins", counter::clamp(coins)); }
  // A grant (or, negative, a price); the balance stays in 0 .. the ceiling.
  void addCoins(long long amount) { setCoins(counter::add(coins(), amount)); }

  // The award rule on a given date (month 1-12, day 1-31).
  static bool awardDue(const std::string& lastDay, int year, int month, int day);

  // Typed access to the record; setters save.
  int getInt(const std::string& key, int fallback) const;
  float getFloat(const std::string& key, float fallback) const;
  bool getBool(const std::string& key, bool fallback) const;
  std::string getString(const std::string& key, const std::string& fallback) const;
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setBool(const std::string& key, bool value);
  void setString(const std::string& key, const std::string& value);
  const std::map<std::string, std::string>& values() const { return values_; }
  // Counts the writes and loads of the record: unchanged means no value
  // changed, which a reader polling often can ask without a lookup.
  unsigned long revision() const { return revision_; }

  // The record as stored before scrambling.
  std::string plainRecord() const;

 private:
  std::map<std::string, std::string> values_;
  unsigned long revision_ = 0;
};

}  // namespace quorvane

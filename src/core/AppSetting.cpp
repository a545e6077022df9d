#include "core/AppSetting.h"

#include "core/AppCore.h"
#include "core/Crypto.h"
#include "core/LevelModel.h"
#include "core/Utility.h"
#include "engine/base/RefArray.h"
#include "engine/services/KeyValueStore.h"
#include "xml/XmlParser.h"

namespace quorvane {

namespace {

std::string escapeXml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace

void AppSetting::init() {
  engine::KeyValueStore::get();
  load();
  AppCore::Language.langCode(language());
  AppCore::Sound.setEffectStatus(soundEffect());
  AppCore::Sound.setBgVolume(soundBg());
  setCountOpen(countOpen() + 1);
}

void AppSetting::load() {
  values_.clear();
  std::string stored = engine::KeyValueStore::get().getString(kStoreKey, "");
  if (stored.empty()) return;
  XmlNode* root = XmlParser::parseText("<root>" + Crypto::decrypt(stored) + "</root>");
  if (!root) return;  // unreadable: keep the defaults, the next save replaces it
  for (XmlNode* child : *root->childs()) values_[child->name()] = child->content();
  delete root;
}

std::string AppSetting::plainRecord() const {
  std::string plain;
  for (const auto& [key, value] : values_) {
    plain += Utility::formatLongString("<%s>%s</%s>", key.c_str(), escapeXml(value).c_str(),
                                       key.c_str());
  }
  return plain;
}

int AppSetting::save() {
  auto& store = engine::KeyValueStore::get();
  store.setString(kStoreKey, Crypto::encrypt(plainRecord()));
  // flush() writes a temporary file and renames it over the old one, so a
  // crash in the middle leaves the previous record whole. A write that did
  // not reach the disk is not reported as done.
  return store.flush() ? 1 : 0;
}

void AppSetting::reset() {
  setCountOpen(1);
  setLevelModel(0, 0);
  save();
}

void AppSetting::setSoundEffect(bool on) {
  setBool("sys_soundeffect", on);
  AppCore::Sound.setEffectStatus(on);
}

void AppSetting::setSoundBg(float volume) {
  setFloat("sys_soundbg", volume);
  AppCore::Sound.setBgVolume(volume);
}

engine::RefArray* AppSetting::levelModels() const {
  engine::RefArray* list = engine::RefArray::create();
  std::string text = getString("level", "");
  if (text.empty()) return list;
  for (const std::string& element : Utility::split(text, '|')) {
    if (LevelModel* model = LevelModel::create(element)) list->add(model);
  }
  return list;
}

void AppSetting::levelModels(engine::RefArray* list) {
  std::string text;
  if (list) {
    for (size_t i = 0; i < list->count(); ++i) {
      if (i > 0) text += '|';
      text += static_cast<LevelModel*>(list->at(i))->toString();
    }
  }
  setString("level", text);
}

LevelModel* AppSetting::getLevelModel(int level) const {
  std::string text = getString("level", "");
  if (text.empty() || level < 1) return nullptr;
  std::vector<std::string> elements = Utility::split(text, '|');
  if (static_cast<size_t>(level) > elements.size()) return nullptr;
  return LevelModel::create(elements[level - 1]);
}

void AppSetting::setLevelModel(int level, long score) {
  engine::RefArray* list = levelModels();
  const int count = static_cast<int>(list->count());
  if (level >= 1 && level <= count) {
    auto* stored = static_cast<LevelModel*>(list->at(level - 1));
    if (stored->score() >= score) return;  // a replay keeps the better score
    stored->level(level);
    stored->score(score);
  } else if (level == count + 1) {
    list->add(LevelModel::create(level, score));
  } else if (level == 0 && score == 0) {
    list->clear();
  } else {
    return;  // levels are recorded only in order
  }
  levelModels(list);
}

bool AppSetting::awardDue(const std::string& lastDay, int year, int month, int day) {
  const int lastYear = Utility::toInt(lastDay.substr(0, 4));
  const int lastMonth = Utility::toInt(lastDay.size() > 4 ? lastDay.substr(4, 2) : "");
  const int lastDate = Utility::toInt(lastDay.size() > 6 ? lastDay.substr(6, 2) : "");
  const long today = year * 10000L + month * 100L + day;
  const long last = lastYear * 10000L + lastMonth * 100L + lastDate;
  return today > last;
}

bool AppSetting::dailyAward() const {
  std::tm now = Utility::getCurrentTime();
  return awardDue(getString("last_day", "19000101"), now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday);
}

void AppSetting::dailyAward(bool taken) {
  if (!taken) return;
  std::tm now = Utility::getCurrentTime();
  setString("last_day", Utility::formatString("%04d%02d%02d", now.tm_year + 1900, now.tm_mon + 1,
                                              now.tm_mday));
}

int AppSetting::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : Utility::toInt(it->second);
}

float AppSetting::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : Utility::toFloat(it->second);
}

bool AppSetting::getBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : !it->second.empty();
}

std::string AppSetting::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void AppSetting::setInt(const std::string& key, int value) {
  setString(key, Utility::toString(value));
}

void AppSetting::setFloat(const std::string& key, float value) {
  setString(key, Utility::toString(value));
}

void AppSetting::setBool(const std::string& key, bool value) { setString(key, value ? "1" : ""); }

void AppSetting::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
  save();
}

}  // namespace quorvane

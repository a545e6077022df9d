#include "core/AppSetting.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AppCore.h"
#include "core/Crypto.h"
#include "core/LevelModel.h"
#include "core/Utility.h"
#include "engine/base/RefArray.h"
#include "engine/services/KeyValueStore.h"
#include "xml/XmlParser.h"

namespace quorvane {

namespace {

// Bytes XML cannot carry (control characters, broken UTF-8, U+FFFE and
// U+FFFF) are written as the private-use character U+F700 + byte, and any
// real U+F7xx in a value is written that way byte by byte, so every value
// reads back exactly. A record holds no U+F7xx otherwise, so records
// written before this encoding read as they did.
constexpr char32_t kByteEscapeBase = 0xF700;
// formatLongString's limit for one "<key>value</key>".
constexpr size_t kMaxElementBytes = 9999;

// Length of the well-formed UTF-8 sequence at `i`, 0 when it is not one.
size_t utf8Length(const std::string& text, size_t i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  size_t n = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool isXmlControl(char32_t cp) { return cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r'; }

void appendUtf8(std::string& out, char32_t cp) {  // cp in the BMP above 0x7FF
  out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
  out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

void appendEscapedBytes(std::string& out, const std::string& text, size_t i, size_t n) {
  for (size_t k = i; k < i + n; ++k)
    appendUtf8(out, kByteEscapeBase + static_cast<unsigned char>(text[k]));
}

std::string encodeValue(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = utf8Length(text, i, cp);
    if (n == 0) {
      appendEscapedBytes(out, text, i, 1);
      i += 1;
      continue;
    }
    if (isXmlControl(cp) || cp == 0xFFFE || cp == 0xFFFF || (cp >> 8) == (kByteEscapeBase >> 8)) {
      appendEscapedBytes(out, text, i, n);
    } else if (cp == '&') {
      out += "&amp;";
    } else if (cp == '<') {
      out += "&lt;";
    } else if (cp == '>') {
      out += "&gt;";
    } else if (cp == '\r') {
      out += "&#13;";  // a raw CR would come back as LF
    } else {
      out.append(text, i, n);
    }
    i += n;
  }
  return out;
}

std::string decodeValue(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = utf8Length(text, i, cp);
    if (n == 3 && (cp >> 8) == (kByteEscapeBase >> 8)) {
      out.push_back(static_cast<char>(cp & 0xFF));
    } else {
      out.append(text, i, n == 0 ? 1 : n);
    }
    i += n == 0 ? 1 : n;
  }
  return out;
}

size_t elementBytes(const std::string& key, const std::string& encoded) {
  return 2 * key.size() + 5 + encoded.size();
}

// The longest start of `value` whose element fits the record's limit, cut
// between characters.
std::string fitValue(const std::string& key, const std::string& value) {
  if (elementBytes(key, encodeValue(value)) <= kMaxElementBytes) return value;
  size_t used = 2 * key.size() + 5;
  size_t i = 0;
  while (i < value.size()) {
    char32_t cp = 0;
    size_t n = utf8Length(value, i, cp);
    if (n == 0) n = 1;
    const size_t cost = encodeValue(value.substr(i, n)).size();
    if (used + cost > kMaxElementBytes) break;
    used += cost;
    i += n;
  }
  return value.substr(0, i);
}

// Keys are names of ours; anything else would break the markup.
bool isRecordKey(const std::string& key) {
  if (key.empty() || key.size() > 64) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!letter && !(i > 0 && digit)) return false;
  }
  return true;
}

// The few entities a record is written with (encodeValue) and the XML ones.
std::string decodeEntities(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&#13;", '\r'}};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, c] : kEntities) {
        if (text.compare(i, entity.size(), entity) == 0) {
          out.push_back(c);
          i += entity.size() - 1;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out.push_back(text[i]);
  }
  return out;
}

// Every whole "<key>value</key>" of a record that does not parse as one
// document, in one pass: a damaged end or a broken element loses only
// itself. Later copies of a key win, as in a sound record.
std::map<std::string, std::string> readableElements(std::string_view plain) {
  std::map<std::string, std::string> found;
  bool atTop = true;  // no element is left open before this one
  size_t at = plain.find('<');
  while (at != std::string_view::npos) {
    const size_t nameEnd = plain.find('>', at + 1);
    if (nameEnd == std::string_view::npos) break;
    const std::string key(plain.substr(at + 1, nameEnd - at - 1));
    const size_t valueEnd = plain.find('<', nameEnd + 1);
    if (!key.empty() && key[0] == '/') {  // a stray end tag closes what was left open
      atTop = true;
      at = valueEnd;
      continue;
    }
    if (valueEnd == std::string_view::npos) break;
    const std::string close = "</" + key + ">";
    const bool whole = atTop && isRecordKey(key) && plain.compare(valueEnd, close.size(), close) == 0;
    atTop = whole;
    if (whole) {
      const std::string value = decodeValue(decodeEntities(plain.substr(nameEnd + 1, valueEnd - nameEnd - 1)));
      found[key] = fitValue(key, value);
      at = plain.find('<', valueEnd + close.size());
    } else {
      at = valueEnd;  // the next element may still be whole
    }
  }
  return found;
}

// What the player is told was kept of a damaged record: "coins, progress
// and settings", or "" when nothing was.
std::string keptParts(const std::map<std::string, std::string>& values) {
  std::vector<std::string> parts;
  if (values.count("sys_coins")) parts.push_back("coins");
  if (values.count("level")) parts.push_back("progress");
  for (const auto& [key, value] : values) {
    if (key != "sys_coins" && key != "level") {
      parts.push_back("settings");
      break;
    }
  }
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

void AppSetting::init() {
  engine::KeyValueStore::get();
  load();
  AppCore::Language.langCode(language());
  AppCore::Sound.setEffectStatus(soundEffect());
  AppCore::Sound.setBgVolume(soundBg());
  setCountOpen(counter::add(countOpen(), 1));
}

void AppSetting::load() {
  ++revision_;
  values_.clear();
  std::string stored = engine::KeyValueStore::get().getString(kStoreKey, "");
  if (stored.empty()) return;
  const std::string plain = Crypto::decrypt(stored);
  std::unique_ptr<XmlNode> root(XmlParser::parseText("<root>" + plain + "</root>"));
  if (!root) {
    // What can still be read is kept, element by element; the whole record
    // is moved aside by the store before the next save can replace it.
    values_ = readableElements(plain);
    engine::KeyValueStore::get().keepAside("the settings record could not be read whole", keptParts(values_));
    return;
  }
  for (XmlNode* child : *root->childs()) {
    if (isRecordKey(child->name()))
      values_[child->name()] = fitValue(child->name(), decodeValue(child->content()));
  }
}

std::string AppSetting::plainRecord() const {
  std::string plain;
  for (const auto& [key, value] : values_) {
    plain += Utility::formatLongString("<%s>%s</%s>", key.c_str(), encodeValue(value).c_str(),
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

long AppSetting::winBonus(int level, float secondsLeft) const {
  if (getLevelModel(level)) return 0;
  return static_cast<long>(secondsLeft * kBonusPerSecond);
}

void AppSetting::levelWon(int level, long score) {
  setLevelModel(level, score);
  setCoins(score);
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
  score = counter::clamp(score);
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
  if (!isRecordKey(key)) return;
  // Over-long values are cut here, whole characters only, so that the
  // stored record always closes every element it opens.
  values_[key] = fitValue(key, value);
  ++revision_;
  save();
}

}  // namespace quorvane

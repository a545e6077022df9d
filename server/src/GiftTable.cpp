/*
 * Parses the gift code list into a map and answers lookups in it. loadFile reads the file whole
 * and hands the text to loadText, which checks it line by line and stores each gift under its
 * canonical code; find folds its argument the same way. Loading is all or nothing: the first bad
 * line empties the map and is reported by number. A load also ends the life of pointers that find
 * gave out.
 */
#include "GiftTable.h"

#include <fstream>
#include <sstream>

namespace kserver {
namespace {

constexpr size_t kMaxAmountDigits = 9;
constexpr const char* kExpected = "expected CODE TYPE=AMOUNT KEY [cap=N]";
constexpr const char* kCapPrefix = "cap=";

// "cap=N" with N from 1 to 999,999,999.
bool parseCap(const std::string& text, int& cap) {
  if (text.rfind(kCapPrefix, 0) != 0) return false;
  std::string digits = text.substr(4);
  // Nine digits at most keep stoi within a 32-bit int. Refusing a leading zero also refuses
  // "cap=0", since 0 in Gift stands for the default cap.
  if (digits.empty() || digits.size() > kMaxAmountDigits || digits[0] == '0') return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  cap = std::stoi(digits);
  return true;
}

bool isPrintableWord(const std::string& text, size_t maxBytes) {
  if (text.empty() || text.size() > maxBytes) return false;
  for (char c : text) {
    // Bytes from 0x80 up fail one of the two tests, whether char is signed or not.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// TYPE=AMOUNT, the form the game splits at "=".
bool isReward(const std::string& text) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  for (size_t i = 0; i < eq; ++i) {
    char c = text[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')) return false;
  }
  std::string amount = text.substr(eq + 1);
  if (amount.empty() || amount.size() > kMaxAmountDigits) return false;
  for (char c : amount) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string GiftTable::canonical(const std::string& code) {
  std::string out = code;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool GiftTable::loadFile(const std::string& path, std::string& error) {
  gifts_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!loadText(text.str(), error)) {
    // loadText's error starts with the line number, so the whole reads like "gifts.txt:3: bad
    // key".
    error = path + ":" + error;
    return false;
  }
  return true;
}

bool GiftTable::loadText(const std::string& text, std::string& error) {
  gifts_.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto refuse = [&](const std::string& why) {
    error = std::to_string(number) + ": " + why;
    gifts_.clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.size() > kMaxLineBytes) return refuse("line too long");
    // A '#' cuts the line wherever it stands, so no code or key can contain one.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    Gift gift;
    std::string extra;
    // A carriage return counts as blank here, so files with CRLF line ends load too.
    if (!(fields >> gift.code)) continue;  // blank or comment
    if (!(fields >> gift.reward >> gift.key)) return refuse(kExpected);
    if (fields >> extra) {
      std::string more;
      if (!parseCap(extra, gift.cap) || (fields >> more)) return refuse(kExpected);
    }
    if (!isPrintableWord(gift.code, kMaxCodeBytes)) return refuse("bad code");
    if (!isReward(gift.reward)) return refuse("bad reward, expected e.g. COINS=500");
    if (!isPrintableWord(gift.key, kMaxKeyBytes)) return refuse("bad key");
    if (gifts_.size() >= kMaxCodes) return refuse("too many codes");
    // emplace refuses a key it already has: "abc" and "ABC" are the same code.
    if (!gifts_.emplace(canonical(gift.code), gift).second) return refuse("code listed twice");
  }
  return true;
}

const Gift* GiftTable::find(const std::string& code) const {
  auto it = gifts_.find(canonical(code));
  return it == gifts_.end() ? nullptr : &it->second;
}

}  // namespace kserver

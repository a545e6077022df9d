#pragma once
// The gift codes a deployment hands out, read from a text file at start-up:
// one code a line, "CODE TYPE=AMOUNT KEY [cap=N]" separated by blanks, '#'
// starts a comment. The cap bounds the code's redemptions in all; without
// one the server's default cap holds. Codes match without regard to letter case, since players type
// them on phone keyboards that capitalise on their own.
#include <map>
#include <string>

namespace kserver {

struct Gift {
  std::string code;    // as the file spells it
  std::string reward;  // "COINS=500"
  std::string key;
  int cap = 0;  // 0: the server's default
};

class GiftTable {
 public:
  static constexpr size_t kMaxCodes = 100000;
  static constexpr size_t kMaxCodeBytes = 64;
  static constexpr size_t kMaxKeyBytes = 128;
  static constexpr size_t kMaxLineBytes = 512;

  // False with `error` naming the file and line when it cannot be used;
  // the table is then left empty.
  bool loadFile(const std::string& path, std::string& error);
  bool loadText(const std::string& text, std::string& error);

  // Null when no such code exists.
  const Gift* find(const std::string& code) const;
  size_t size() const { return gifts_.size(); }

  // The form codes are compared and recorded in.
  static std::string canonical(const std::string& code);

 private:
  std::map<std::string, Gift> gifts_;
};

}  // namespace kserver

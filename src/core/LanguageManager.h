#pragma once
// Texts of the chosen language, read from "language/<code>.xml": every child
// element of the root is one entry (name = key, text = value).
#include <map>
#include <string>

namespace quorvane {

class LanguageManager {
 public:
  // A language file beyond these is refused whole and named: ours hold about
  // a hundred texts of at most a few hundred bytes, and every text may be
  // laid out glyph by glyph on screen.
  static constexpr size_t kMaxItems = 1024;
  static constexpr size_t kMaxItemBytes = 4096;

  const std::string& langCode() const { return code_; }
  // Makes `code` current, loads it and stores it in the settings; false
  // (and nothing else) when it is already current.
  bool langCode(const std::string& code);
  // Unknown codes read the English file; false (no texts) when it is
  // missing, damaged or beyond the bounds above.
  bool load(const std::string& code);
  // "" when the key is absent.
  std::string getItem(const std::string& key) const;
  std::string langBitmapFont() const { return "font_medium.fnt"; }
  void release() { items_.clear(); }
  size_t itemCount() const { return items_.size(); }

  static std::string fileFor(const std::string& code);

 private:
  std::string code_;
  std::map<std::string, std::string> items_;
};

}  // namespace quorvane

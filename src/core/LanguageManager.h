#pragma once
// Texts of the chosen language, read from "language/<code>.xml": every child
// element of the root is one entry (name = key, text = value).
#include <map>
#include <string>

namespace quorvane {

class LanguageManager {
 public:
  const std::string& langCode() const { return code_; }
  // Makes `code` current, loads it and stores it in the settings; false
  // (and nothing else) when it is already current.
  bool langCode(const std::string& code);
  // Unknown codes read the English file.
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

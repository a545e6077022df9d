#include "core/LanguageManager.h"

#include <memory>

#include "core/AppCore.h"
#include "xml/XmlParser.h"

namespace quorvane {

std::string LanguageManager::fileFor(const std::string& code) {
  static const char* const kCodes[] = {"en", "cn", "fi", "id", "it", "pt", "es", "vi"};
  for (const char* known : kCodes) {
    if (code == known) return "language/" + code + ".xml";
  }
  return "language/en.xml";
}

bool LanguageManager::langCode(const std::string& code) {
  if (code == code_) return false;
  code_ = code;
  load(code);
  AppCore::Setting.setLanguage(code);
  return true;
}

bool LanguageManager::load(const std::string& code) {
  release();
  const std::unique_ptr<XmlNode> root(XmlParser::parseFile(fileFor(code)));
  if (!root) return false;
  for (XmlNode* entry : *root->childs()) items_.emplace(entry->name(), entry->content());  // first wins
  return true;
}

std::string LanguageManager::getItem(const std::string& key) const {
  auto it = items_.find(key);
  return it == items_.end() ? std::string() : it->second;
}

}  // namespace quorvane

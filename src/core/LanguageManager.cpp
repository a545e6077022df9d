/*
 * Switches language by reading one XML file into a key-to-text map and saving the code in the
 * settings. Each load empties the map first. A file over either bound is reported and leaves the
 * map empty, never half filled.
 */
#include "core/LanguageManager.h"

#include <memory>

#include "core/AppCore.h"
#include "engine/services/FileSystem.h"
#include "xml/XmlParser.h"

namespace quorvane {

std::string LanguageManager::fileFor(const std::string& code) {
  static const char* const kCodes[] = {"en", "cn", "fi", "id", "it", "pt", "es", "vi"};
  // Only a listed code becomes part of the path; "de", for one, reads language/en.xml.
  for (const char* known : kCodes) {
    if (code == known) return "language/" + code + ".xml";
  }
  return "language/en.xml";
}

bool LanguageManager::langCode(const std::string& code) {
  if (code == code_) return false;
  code_ = code;
  // The code is saved whatever load returns, so true means the code changed, not that texts were
  // found.
  load(code);
  AppCore::Setting.setLanguage(code);
  return true;
}

bool LanguageManager::load(const std::string& code) {
  release();
  const std::string path = fileFor(code);
  const std::unique_ptr<XmlNode> root(XmlParser::parseFile(path));
  if (!root) return false;
  std::string refusal;
  if (root->childs()->size() > kMaxItems) refusal = "more than " + std::to_string(kMaxItems) + " texts";
  for (XmlNode* entry : *root->childs()) {
    if (!refusal.empty()) break;
    if (entry->content().size() > kMaxItemBytes)
      refusal = "the text '" + entry->name() + "' is longer than " + std::to_string(kMaxItemBytes) + " bytes";
    else
      items_.emplace(entry->name(), entry->content());  // first wins
  }
  if (refusal.empty()) return true;
  // Entries ahead of the oversized one are already in the map and must go too.
  release();
  engine::FileSystem::get().reportProblem(path, refusal);
  return false;
}

std::string LanguageManager::getItem(const std::string& key) const {
  auto it = items_.find(key);
  return it == items_.end() ? std::string() : it->second;
}

}  // namespace quorvane

/*
 * Reads XML into a key-to-text map that callers query by name; both file loaders hand their text
 * to loadText, and each load replaces the whole map, so no value of an earlier one survives, even
 * on failure.
 */
#include "core/DeploymentSettings.h"

#include <memory>

#include "core/Utility.h"
#include "engine/services/FileSystem.h"
#include "xml/XmlParser.h"

namespace quorvane {

DeploymentSettings& DeploymentSettings::shared() {
  static DeploymentSettings settings;
  return settings;
}

bool DeploymentSettings::loadFile(const std::string& fullPath) {
  std::string text;
  if (!engine::FileSystem::readAbsolute(fullPath, text)) {
    values_.clear();
    return false;
  }
  return loadText(text);
}

bool DeploymentSettings::loadAsset(const std::string& relativePath) {
  std::string text;
  if (!engine::FileSystem::get().read(relativePath, text)) {
    values_.clear();
    return false;
  }
  return loadText(text);
}

bool DeploymentSettings::loadText(const std::string& xml) {
  values_.clear();
  const std::unique_ptr<XmlNode> root(XmlParser::parseText(xml));
  if (!root) return false;
  // Assignment lets the last of several elements with the same name win.
  for (XmlNode* entry : *root->childs()) values_[entry->name()] = Utility::trim(entry->content());
  return true;
}

std::string DeploymentSettings::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

}  // namespace quorvane

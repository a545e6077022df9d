#pragma once
// Builds an XmlNode tree from the engine's SAX events. The tree belongs to
// the caller, who deletes the root.
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/SaxParser.h"
#include "xml/XmlNode.h"

namespace quorvane {

class XmlParser : public engine::SaxHandler {
 public:
  // Through the file search paths; null when missing or malformed.
  static XmlNode* parseFile(const std::string& path);
  static XmlNode* parseText(const std::string& text);

  XmlParser() = default;
  ~XmlParser() override = default;  // the tree is not the parser's

  void startElement(const std::string& name, const Attributes& attributes) override;
  void endElement(const std::string& name) override;
  // The parse itself comes here: straight from the parser's strings into the
  // node, with no copy in between.
  void startTag(const char* name, const char* const* attributes) override;
  void endTag(const char*) override { closeNode(); }
  void text(const char* data, size_t length) override { textHandler(data, length); }
  void textHandler(const char* data, size_t length);

  XmlNode* root() const { return root_; }
  // Hands the tree over on success, deletes it on failure.
  XmlNode* finish(bool parsed);

 private:
  // The new node, or null when it was a second root.
  XmlNode* openNode(std::string_view name, size_t attributes);
  void closeNode();

  XmlNode* root_ = nullptr;
  XmlNode* current_ = nullptr;
  std::vector<XmlNode*> stack_;
};

}  // namespace quorvane

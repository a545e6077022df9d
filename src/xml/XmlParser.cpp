#include "xml/XmlParser.h"

namespace quorvane {

XmlNode* XmlParser::parseFile(const std::string& path) {
  XmlParser parser;
  return parser.finish(engine::SaxParser::parseFile(path, parser));
}

XmlNode* XmlParser::parseText(const std::string& text) {
  XmlParser parser;
  return parser.finish(engine::SaxParser::parse(text, parser));
}

void XmlParser::startElement(const std::string& name, const Attributes& attributes) {
  auto* node = new XmlNode;
  current_ = node;
  if (stack_.empty()) {
    if (!root_) {
      root_ = node;
    } else {
      delete node;  // a second root: the document is malformed anyway
      current_ = nullptr;
      return;
    }
  } else {
    stack_.back()->addChild(node);
  }
  stack_.push_back(node);
  node->name(name);
  for (const auto& [key, value] : attributes) node->attrs()->emplace(key, value);  // first wins
}

void XmlParser::endElement(const std::string&) {
  if (!stack_.empty()) stack_.pop_back();
  current_ = stack_.empty() ? nullptr : stack_.back();
}

void XmlParser::textHandler(const char* data, size_t length) {
  if (current_) current_->appendContent(data, length);
}

XmlNode* XmlParser::finish(bool parsed) {
  XmlNode* tree = root_;
  root_ = current_ = nullptr;
  stack_.clear();
  if (parsed) return tree;
  delete tree;
  return nullptr;
}

}  // namespace quorvane

/*
 * Turns SAX events into linked nodes: opening a tag creates a node below the top of the stack,
 * closing it pops the stack, and text goes to the innermost open node. Both static entry points
 * run a parser of their own and let finish() decide who gets the tree.
 */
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

XmlNode* XmlParser::openNode(std::string_view name, size_t attributes) {
  // An empty stack with a root set means that the first root was already closed.
  if (stack_.empty() && root_) {
    current_ = nullptr;  // a second root: the document is malformed anyway
    return nullptr;
  }
  auto* node = new XmlNode;
  if (stack_.empty()) {
    root_ = node;
  } else {
    stack_.back()->addChild(node);
  }
  current_ = node;
  stack_.push_back(node);
  node->name(name);
  node->attrs()->reserve(attributes);
  return node;
}

void XmlParser::closeNode() {
  if (!stack_.empty()) stack_.pop_back();
  current_ = stack_.empty() ? nullptr : stack_.back();
}

void XmlParser::startElement(const std::string& name, const Attributes& attributes) {
  XmlNode* node = openNode(name, attributes.size());
  if (!node) return;
  for (const auto& [key, value] : attributes) node->addAttr(key, value);  // first wins
}

void XmlParser::endElement(const std::string&) { closeNode(); }

void XmlParser::startTag(const char* name, const char* const* attributes) {
  // Names and values alternate up to a null name: id, 7, null counts as one attribute.
  size_t count = 0;
  while (attributes[2 * count]) ++count;
  XmlNode* node = openNode(name, count);
  if (!node) return;
  // The parser refuses a repeated attribute, so none is searched for.
  for (size_t i = 0; i < count; ++i) node->attrs()->emplace_back(attributes[2 * i], attributes[2 * i + 1]);
}

void XmlParser::textHandler(const char* data, size_t length) {
  if (current_) current_->appendContent(data, length);
}

XmlNode* XmlParser::finish(bool parsed) {
  XmlNode* tree = root_;
  root_ = current_ = nullptr;
  stack_.clear();
  if (parsed) return tree;
  // Every node was attached when created, so deleting the root frees a half-built tree too.
  delete tree;
  return nullptr;
}

}  // namespace quorvane

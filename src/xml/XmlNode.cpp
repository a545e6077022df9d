/*
 * Searches, edits, writes out and frees a tree of elements whose nodes own their children through
 * raw pointers. Except for the fixed-depth one, searches rest on the pre-order walk of
 * firstInPreOrder, and the path variants split the path and chain such searches. Typed getters and
 * setters all go through the attribute's text, so a number is parsed on each read and formatted on
 * each write. After release() a node ignores added children and attributes; the destructor calls
 * it too, to free whatever the node still holds.
 */
#include "xml/XmlNode.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/Utility.h"

namespace quorvane {

XmlNode::XmlNode() = default;

XmlNode::~XmlNode() { release(); }

// A null child is ignored, and a released node does not take the child, which then stays with the
// caller. A child once added is deleted by release(), so it must come from new and hang from one
// parent only.
void XmlNode::addChild(XmlNode* child) {
  if (!child || released_) return;
  child->parent_ = this;
  childs_.push_back(child);
}

void XmlNode::addAttr(std::string_view name, std::string_view value) {
  if (released_ || attr(name)) return;
  attrs_.emplace_back(name, value);
}

void XmlNode::release() {
  parent_ = nullptr;
  released_ = true;
  Attrs().swap(attrs_);
  // A second call, such as the destructor's after an explicit release(), ends here.
  if (childs_.empty()) return;
  // Without recursion: a deep tree must not run the stack out. Each node's
  // children are taken over before it is deleted, so no destructor below
  // has anything left to walk.
  Childs pending;
  pending.swap(childs_);
  while (!pending.empty()) {
    XmlNode* node = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), node->childs_.begin(), node->childs_.end());
    // Without this the node's destructor would delete the same children that now wait in pending,
    // freeing them twice.
    node->childs_.clear();
    delete node;
  }
}

XmlNode* XmlNode::firstInPreOrder(const std::function<bool(const XmlNode&)>& match) {
  std::vector<XmlNode*> todo{this};
  while (!todo.empty()) {
    XmlNode* node = todo.back();
    todo.pop_back();
    if (match(*node)) return node;
    // Pushed in reverse so that the first child ends on top: with children b and c, the whole
    // subtree of b is tested before c.
    todo.insert(todo.end(), node->childs_.rbegin(), node->childs_.rend());
  }
  return nullptr;
}

XmlNode* XmlNode::findNode(const std::string& name) {
  return firstInPreOrder([&name](const XmlNode& node) { return node.name_ == name; });
}

// There is no backtracking: for a, b only the first a in pre-order is entered, and a b found only
// below a later a gives null. An empty list returns this node.
XmlNode* XmlNode::findNode(const std::vector<std::string>& names) {
  XmlNode* node = this;
  for (const std::string& name : names) {
    node = node->findNode(name);
    if (!node) return nullptr;
  }
  return node;
}

XmlNode* XmlNode::findNodePath(const std::string& path) {
  return findNode(Utility::split(path, '/'));
}

XmlNode* XmlNode::findNode(const std::string& name, int depth) {
  if (depth < 0) return nullptr;
  std::vector<std::pair<XmlNode*, int>> todo{{this, 0}};
  while (!todo.empty()) {
    // Copied out, because the pop and the pushes below would invalidate a reference into the
    // vector.
    auto [node, level] = todo.back();
    todo.pop_back();
    // Nodes at the wanted level are not expanded, so nothing deeper is visited; depth 0 tests this
    // node alone.
    if (level == depth) {
      if (node->name_ == name) return node;
      continue;
    }
    for (auto it = node->childs_.rbegin(); it != node->childs_.rend(); ++it)
      todo.emplace_back(*it, level + 1);
  }
  return nullptr;
}

XmlNode* XmlNode::findNodeAttr(const std::string& name, const std::string& attrName,
                               const std::string& attrValue) {
  return firstInPreOrder([&](const XmlNode& node) {
    if (node.name_ != name) return false;
    const std::string* value = node.attr(attrName);
    return value && *value == attrValue;
  });
}

XmlNode* XmlNode::findNodeAttr(int depth, const std::vector<std::string>& names,
                               const std::string& attrName, const std::string& attrValue) {
  if (depth < 0 || static_cast<size_t>(depth) >= names.size()) return nullptr;
  // Only the last name is matched together with the attribute; the names before it take their
  // first match by name.
  if (static_cast<size_t>(depth) == names.size() - 1)
    return findNodeAttr(names[depth], attrName, attrValue);
  XmlNode* step = findNode(names[depth]);
  if (!step) return nullptr;
  // Starting from the children keeps the matched step itself out of the next search. The recursion
  // goes one call deeper per name, not per tree level.
  for (XmlNode* child : step->childs_) {
    if (XmlNode* found = child->findNodeAttr(depth + 1, names, attrName, attrValue)) return found;
  }
  return nullptr;
}

XmlNode* XmlNode::findNodePathAttr(const std::string& path, const std::string& attrName,
                                   const std::string& attrValue) {
  return findNodeAttr(0, Utility::split(path, '/'), attrName, attrValue);
}

// The pointer leads into attrs_, so adding an attribute or releasing the node can invalidate it.
const std::string* XmlNode::attr(std::string_view name) const {
  // Names of an element mostly differ in length or first letter: those are
  // told apart without a call.
  for (const auto& [key, value] : attrs_) {
    if (key.size() == name.size() && (name.empty() || key[0] == name[0]) && key == name) return &value;
  }
  return nullptr;
}

std::string XmlNode::getAttrString(std::string_view name, const std::string& fallback) const {
  const std::string* value = attr(name);
  return value ? *value : fallback;
}

int XmlNode::getAttrInt(std::string_view name, int fallback) const {
  const std::string* value = attr(name);
  return value ? std::atoi(value->c_str()) : fallback;
}

long XmlNode::getAttrLong(std::string_view name, long fallback) const {
  const std::string* value = attr(name);
  return value ? std::atol(value->c_str()) : fallback;
}

float XmlNode::getAttrFloat(std::string_view name, float fallback) const {
  const std::string* value = attr(name);
  return value ? static_cast<float>(std::strtod(value->c_str(), nullptr)) : fallback;
}

bool XmlNode::getAttrBool(std::string_view name, bool fallback) const {
  const std::string* value = attr(name);
  if (!value) return fallback;
  return Utility::toUpper(*value) == "TRUE" || *value == "1";
}

void XmlNode::setAttr(const std::string& name, const std::string& text) {
  if (released_) return;
  // An existing entry is overwritten in place, which keeps both its position and the rule of one
  // entry per name.
  for (auto& [key, value] : attrs_) {
    if (key == name) {
      value = text;
      return;
    }
  }
  attrs_.emplace_back(name, text);
}

void XmlNode::setAttr(const std::string& name, int value) { setAttr(name, Utility::toString(value)); }

void XmlNode::setAttr(const std::string& name, float value) {
  setAttr(name, Utility::toString(value));
}

void XmlNode::setAttr(const std::string& name, bool value) {
  setAttr(name, std::string(value ? "1" : "0"));
}

std::string XmlNode::attrs2String() const {
  // In name order, whatever the document's.
  std::vector<const Attrs::value_type*> sorted;
  sorted.reserve(attrs_.size());
  for (const auto& entry : attrs_) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
  std::string text;
  for (const auto* entry : sorted) {
    // Each round wraps the text so far, so a=1 and b=2 give two spaces between the attributes: one
    // closes the first, one opens the second.
    text = Utility::formatString("%s %s=\"%s\" ", text.c_str(), entry->first.c_str(), entry->second.c_str());
  }
  return text;
}

std::string XmlNode::toXml() const {
  // Iterative, like every walk of the tree; each entry is a node and the
  // index of the next child to write.
  std::string xml;
  std::vector<std::pair<const XmlNode*, size_t>> open{{this, 0}};
  xml += Utility::formatString("<%s %s>", name_.c_str(), attrs2String().c_str());
  while (!open.empty()) {
    // These are references into the vector, so they must not be used after the pop or the emplace
    // below.
    auto& [node, next] = open.back();
    const bool leaf = node->childs_.empty();
    if (leaf || next >= node->childs_.size()) {
      if (leaf) xml += node->content_;
      xml += Utility::formatString("</%s>", node->name_.c_str());
      open.pop_back();
      continue;
    }
    // The index is advanced before the child is pushed, so that the parent resumes at the
    // following child once this one is closed.
    const XmlNode* child = node->childs_[next++];
    xml += Utility::formatString("<%s %s>", child->name_.c_str(), child->attrs2String().c_str());
    open.emplace_back(child, 0);
  }
  return xml;
}

}  // namespace quorvane

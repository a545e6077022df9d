#pragma once
// A small in-memory XML element tree. A node owns its attributes and its
// children; deleting a node deletes its subtree. Every walk (searches,
// writing out, deleting) keeps its own stack, so depth costs heap, not
// the call stack.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

class XmlNode {
 public:
  // Document order, one entry per name. A handful per element, so a flat
  // list searched in place beats a tree of heap nodes.
  using Attrs = std::vector<std::pair<std::string, std::string>>;
  using Childs = std::vector<XmlNode*>;

  XmlNode();
  virtual ~XmlNode();
  XmlNode(const XmlNode&) = delete;
  XmlNode& operator=(const XmlNode&) = delete;

  const std::string& name() const { return name_; }
  void name(std::string_view n) { name_.assign(n.data(), n.size()); }
  const std::string& content() const { return content_; }
  void content(const std::string& c) { content_ = c; }
  void appendContent(const char* data, size_t length) { content_.append(data, length); }
  XmlNode* parent() const { return parent_; }
  void parent(XmlNode* p) { parent_ = p; }
  // Null after release().
  Attrs* attrs() const { return released_ ? nullptr : const_cast<Attrs*>(&attrs_); }
  Childs* childs() const { return released_ ? nullptr : const_cast<Childs*>(&childs_); }
  // Appends an owned child and points it at this node.
  void addChild(XmlNode* child);
  // Adds an attribute unless one of that name is already there: the first wins.
  void addAttr(std::string_view name, std::string_view value);
  // Frees the subtree and the attributes; the node is only fit for deletion.
  void release();

  // Pre-order: this node first, then each child's subtree in order.
  XmlNode* findNode(const std::string& name);
  // Each name searched in the whole subtree of the previous match.
  XmlNode* findNode(const std::vector<std::string>& names);
  XmlNode* findNodePath(const std::string& path);  // "a/b/c"
  // Exactly `depth` levels below this node (0 = this node).
  XmlNode* findNode(const std::string& name, int depth);
  XmlNode* findNodeAttr(const std::string& name, const std::string& attrName,
                        const std::string& attrValue);
  XmlNode* findNodeAttr(int depth, const std::vector<std::string>& names,
                        const std::string& attrName, const std::string& attrValue);
  XmlNode* findNodePathAttr(const std::string& path, const std::string& attrName,
                            const std::string& attrValue);

  // The attribute's text in place; null when absent.
  const std::string* attr(std::string_view name) const;
  // Absent attributes give the default; non-numbers give 0.
  std::string getAttrString(std::string_view name, const std::string& fallback = "") const;
  int getAttrInt(std::string_view name, int fallback = 0) const;
  long getAttrLong(std::string_view name, long fallback = 0) const;
  float getAttrFloat(std::string_view name, float fallback = 0.0f) const;
  // "true" in any case or "1".
  bool getAttrBool(std::string_view name, bool fallback = false) const;
  bool hasAttr(std::string_view name) const { return attr(name) != nullptr; }

  void setAttr(const std::string& name, const std::string& text);
  void setAttr(const std::string& name, const char* text) { setAttr(name, std::string(text)); }
  void setAttr(const std::string& name, int value);
  void setAttr(const std::string& name, float value);
  void setAttr(const std::string& name, bool value);

  // ` k="v" ` per attribute in name order, at most 253 bytes.
  virtual std::string attrs2String() const;
  // One line, no escaping; a node with children drops its own text.
  virtual std::string toXml() const;

 private:
  XmlNode* firstInPreOrder(const std::function<bool(const XmlNode&)>& match);

  std::string name_;
  Attrs attrs_;
  std::string content_;
  XmlNode* parent_ = nullptr;
  Childs childs_;
  bool released_ = false;
};

}  // namespace quorvane

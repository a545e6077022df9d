#include "xml/XmlNode.h"

#include <cstdlib>

#include "core/Utility.h"

namespace quorvane {

XmlNode::XmlNode() : attrs_(new Attrs), childs_(new Childs) {}

XmlNode::~XmlNode() { release(); }

void XmlNode::addChild(XmlNode* child) {
  if (!child || !childs_) return;
  child->parent_ = this;
  childs_->push_back(child);
}

void XmlNode::release() {
  parent_ = nullptr;
  if (childs_) {
    for (XmlNode* child : *childs_) delete child;
    delete childs_;
    childs_ = nullptr;
  }
  delete attrs_;
  attrs_ = nullptr;
}

XmlNode* XmlNode::findNode(const std::string& name) {
  if (name_ == name) return this;
  if (!childs_) return nullptr;
  for (XmlNode* child : *childs_) {
    if (XmlNode* found = child->findNode(name)) return found;
  }
  return nullptr;
}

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
  if (depth == 0) return name_ == name ? this : nullptr;
  if (depth < 0 || !childs_) return nullptr;
  for (XmlNode* child : *childs_) {
    if (XmlNode* found = child->findNode(name, depth - 1)) return found;
  }
  return nullptr;
}

XmlNode* XmlNode::findNodeAttr(const std::string& name, const std::string& attrName,
                               const std::string& attrValue) {
  if (name_ == name) {
    const std::string* value = this->attrValue(attrName);
    if (value && *value == attrValue) return this;
  }
  if (!childs_) return nullptr;
  for (XmlNode* child : *childs_) {
    if (XmlNode* found = child->findNodeAttr(name, attrName, attrValue)) return found;
  }
  return nullptr;
}

XmlNode* XmlNode::findNodeAttr(int depth, const std::vector<std::string>& names,
                               const std::string& attrName, const std::string& attrValue) {
  if (depth < 0 || static_cast<size_t>(depth) >= names.size()) return nullptr;
  if (static_cast<size_t>(depth) == names.size() - 1)
    return findNodeAttr(names[depth], attrName, attrValue);
  XmlNode* step = findNode(names[depth]);
  if (!step || !step->childs_) return nullptr;
  for (XmlNode* child : *step->childs_) {
    if (XmlNode* found = child->findNodeAttr(depth + 1, names, attrName, attrValue)) return found;
  }
  return nullptr;
}

XmlNode* XmlNode::findNodePathAttr(const std::string& path, const std::string& attrName,
                                   const std::string& attrValue) {
  return findNodeAttr(0, Utility::split(path, '/'), attrName, attrValue);
}

const std::string* XmlNode::attrValue(const std::string& name) const {
  if (!attrs_) return nullptr;
  auto it = attrs_->find(name);
  return it == attrs_->end() ? nullptr : &it->second;
}

bool XmlNode::hasAttr(const std::string& name) const { return attrValue(name) != nullptr; }

std::string XmlNode::getAttrString(const std::string& name, const std::string& fallback) const {
  const std::string* value = attrValue(name);
  return value ? *value : fallback;
}

int XmlNode::getAttrInt(const std::string& name, int fallback) const {
  const std::string* value = attrValue(name);
  return value ? std::atoi(value->c_str()) : fallback;
}

long XmlNode::getAttrLong(const std::string& name, long fallback) const {
  const std::string* value = attrValue(name);
  return value ? std::atol(value->c_str()) : fallback;
}

float XmlNode::getAttrFloat(const std::string& name, float fallback) const {
  const std::string* value = attrValue(name);
  return value ? static_cast<float>(std::strtod(value->c_str(), nullptr)) : fallback;
}

bool XmlNode::getAttrBool(const std::string& name, bool fallback) const {
  const std::string* value = attrValue(name);
  if (!value) return fallback;
  return Utility::toUpper(*value) == "TRUE" || *value == "1";
}

void XmlNode::setAttr(const std::string& name, const std::string& text) {
  if (attrs_) (*attrs_)[name] = text;
}

void XmlNode::setAttr(const std::string& name, int value) { setAttr(name, Utility::toString(value)); }

void XmlNode::setAttr(const std::string& name, float value) {
  setAttr(name, Utility::toString(value));
}

void XmlNode::setAttr(const std::string& name, bool value) {
  setAttr(name, std::string(value ? "1" : "0"));
}

std::string XmlNode::attrs2String() const {
  std::string text;
  if (!attrs_) return text;
  for (const auto& [key, value] : *attrs_) {
    text = Utility::formatString("%s %s=\"%s\" ", text.c_str(), key.c_str(), value.c_str());
  }
  return text;
}

std::string XmlNode::toXml() const {
  std::string xml = Utility::formatString("<%s %s>", name_.c_str(), attrs2String().c_str());
  if (!childs_ || childs_->empty()) {
    xml += content_;
  } else {
    for (const XmlNode* child : *childs_) xml += child->toXml();
  }
  xml += Utility::formatString("</%s>", name_.c_str());
  return xml;
}

}  // namespace quorvane

// The XML tree: parsing, every search, the typed getters and writing out.
#include <memory>

#include "FuzzSupport.h"
#include "xml/XmlParser.h"

// Parses the input into a tree owned here and, if there is a root, runs fixed searches, typed
// getters and the writer over it, ignoring what they return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<quorvane::XmlNode> root(quorvane::XmlParser::parseText(fuzzsupport::text(data, size)));
  if (!root) return 0;
  root->findNode("bg");
  root->findNodePath("level/map/fox");
  root->findNode("item", 3);
  root->findNodeAttr("tutorial", "level", "1");
  root->findNodePathAttr("tutorials/tutorial/step", "id", "2");
  // Each name is read as all four types, whatever its text holds.
  for (const char* attr : {"matrix", "level", "pos", "totalTime"}) {
    root->getAttrInt(attr, 1);
    root->getAttrLong(attr, 1);
    root->getAttrFloat(attr, 1);
    root->getAttrBool(attr, true);
  }
  root->toXml();
  return 0;
}

#pragma once
// Event-driven XML reading on expat. Entities and character references are
// decoded; expat's guard against entity expansion attacks stays on, nesting
// is capped so that no handler can be driven into a stack overflow, and the
// counts of elements, attributes and text bytes are capped so that every
// loader's cost stays linear in a bounded input.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SaxHandler {
 public:
  virtual ~SaxHandler() = default;
  using Attributes = std::vector<std::pair<std::string, std::string>>;  // document order
  virtual void startElement(const std::string& /*name*/, const Attributes& /*attributes*/) {}
  virtual void endElement(const std::string& /*name*/) {}
  // Text may arrive in several pieces.
  virtual void text(const char* /*data*/, size_t /*length*/) {}

  // The same two events on the parser's own strings, valid during the call
  // only: `attributes` runs name, value, name, value, ... up to a null. A
  // handler that keeps little overrides these and copies only that; by
  // default they build the strings above and pass them on.
  virtual void startTag(const char* name, const char* const* attributes);
  virtual void endTag(const char* name) { endElement(name); }
};

class SaxParser {
 public:
  // Documents beyond these bounds are refused as malformed, before the
  // handler sees more: ours hold a few thousand elements, a handful of
  // attributes on each and a few KiB of text in the largest element.
  static constexpr int kMaxDepth = 256;
  static constexpr long kMaxElements = 100000;    // in one document
  static constexpr int kMaxAttributes = 256;      // on one element
  static constexpr size_t kMaxTextBytes = 1u << 20;  // directly inside one element

  // False on malformed input; events may have been delivered up to the fault.
  static bool parse(const std::string& xml, SaxHandler& handler);
  static bool parse(const char* data, size_t length, SaxHandler& handler);
  // Through the file search paths.
  static bool parseFile(const std::string& path, SaxHandler& handler);
  // Text of the last failure ("" after success) on this thread.
  static const std::string& lastError();
};

}  // namespace engine

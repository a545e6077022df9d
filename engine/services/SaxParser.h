#pragma once
// Event-driven XML reading on expat. Entities and character references are
// decoded; expat's guard against entity expansion attacks stays on, and
// nesting is capped so that no handler can be driven into a stack overflow.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SaxHandler {
 public:
  virtual ~SaxHandler() = default;
  using Attributes = std::vector<std::pair<std::string, std::string>>;  // document order
  virtual void startElement(const std::string& name, const Attributes& attributes) {}
  virtual void endElement(const std::string& name) {}
  // Text may arrive in several pieces.
  virtual void text(const char* data, size_t length) {}

  // The same two events on the parser's own strings, valid during the call
  // only: `attributes` runs name, value, name, value, ... up to a null. A
  // handler that keeps little overrides these and copies only that; by
  // default they build the strings above and pass them on.
  virtual void startTag(const char* name, const char* const* attributes);
  virtual void endTag(const char* name) { endElement(name); }
};

class SaxParser {
 public:
  // Documents nested deeper than this are refused as malformed.
  static constexpr int kMaxDepth = 256;

  // False on malformed input; events may have been delivered up to the fault.
  static bool parse(const std::string& xml, SaxHandler& handler);
  static bool parse(const char* data, size_t length, SaxHandler& handler);
  // Through the file search paths.
  static bool parseFile(const std::string& path, SaxHandler& handler);
  // Text of the last failure ("" after success) on this thread.
  static const std::string& lastError();
};

}  // namespace engine

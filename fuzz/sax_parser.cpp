// The engine's SAX parser: events stay balanced and never nest deeper
// than its limit.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/services/SaxParser.h"

namespace {

class Depth : public engine::SaxHandler {
 public:
  void startElement(const std::string&, const Attributes&) override {
    if (++depth_ > engine::SaxParser::kMaxDepth) std::abort();
  }
  void endElement(const std::string&) override {
    if (--depth_ < 0) std::abort();
  }
  void text(const char*, size_t length) override { bytes_ += length; }

 private:
  int depth_ = 0;
  size_t bytes_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Depth handler;
  engine::SaxParser::parse(reinterpret_cast<const char*>(data), size, handler);
  return 0;
}

/*
 * Turns a sheet's XML into frame records in two passes. SaxParser feeds PlistBuilder, which
 * assembles a tree of PlistValue nodes on a stack; parseSpriteSheet then walks the finished tree,
 * reading each entry under `frames` through readFrame and its number strings through
 * parseBracedNumbers. The tree lives only as long as the builder, so everything kept is copied
 * into `out`. One unreadable frame fails the whole sheet.
 */
#include "engine/render/SpriteSheet.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/services/SaxParser.h"

namespace engine {

namespace {

// Our largest sheet has a few hundred frames.
constexpr size_t kMaxFrames = 1u << 16;

// Just enough of the property-list data model for sheets.
struct PlistValue {
  enum class Kind { Dict, Array, Text, Bool };
  Kind kind = Kind::Text;
  std::string text;
  bool flag = false;
  // Dict: keys[i] names items[i]; Array: items alone. Two plain vectors,
  // as a vector of pairs would need PlistValue complete here.
  std::vector<std::string> keys;
  std::vector<PlistValue> items;

  // Linear search, so a repeated key yields its first item; null when absent. The pointer reaches
  // into `items` and dies with this value.
  const PlistValue* at(const std::string& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
};

// Containers still open wait on `open_`, innermost last, with the key each will have in its parent
// at the same index of `openKeys_`. The two are pushed and popped together.
class PlistBuilder : public SaxHandler {
 public:
  bool ok() const { return ok_ && hasRoot_ && open_.empty(); }
  const PlistValue& root() const { return root_; }

  void startElement(const std::string& name, const Attributes&) override {
    text_.clear();
    if (name == "dict" || name == "array") {
      PlistValue v;
      v.kind = name == "dict" ? PlistValue::Kind::Dict : PlistValue::Kind::Array;
      open_.push_back(std::move(v));
      // Taken at the opening tag, since keys inside the container will overwrite `key_` before it
      // closes.
      openKeys_.push_back(takeKey());
    }
  }

  void endElement(const std::string& name) override {
    if (name == "dict" || name == "array") {
      if (open_.empty()) return fail();
      PlistValue v = std::move(open_.back());
      open_.pop_back();
      std::string key = std::move(openKeys_.back());
      openKeys_.pop_back();
      // Popped first, so attach() finds the parent on top, or an empty stack when this container
      // is the root.
      attach(std::move(v), std::move(key));
    } else if (name == "key") {
      key_ = text_;
      hasKey_ = true;
    } else if (name == "string" || name == "integer" || name == "real" || name == "date" ||
               name == "data") {
      PlistValue v;
      v.text = text_;
      attach(std::move(v), takeKey());
    } else if (name == "true" || name == "false") {
      PlistValue v;
      v.kind = PlistValue::Kind::Bool;
      v.flag = name == "true";
      attach(std::move(v), takeKey());
    }
    text_.clear();
  }

  // Appends, because a SAX parser may deliver one element's text in several pieces.
  void text(const char* data, size_t length) override { text_.append(data, length); }

 private:
  void fail() { ok_ = false; }

  std::string takeKey() {
    hasKey_ = false;
    return std::move(key_);
  }

  void attach(PlistValue v, std::string key) {
    if (open_.empty()) {
      if (hasRoot_) return fail();
      root_ = std::move(v);
      hasRoot_ = true;
      return;
    }
    PlistValue& parent = open_.back();
    // Keeps keys and items the same length in a dictionary, which at() and parseSpriteSheet rely
    // on when indexing both.
    if (parent.kind == PlistValue::Kind::Dict) parent.keys.push_back(std::move(key));
    parent.items.push_back(std::move(v));
  }

  std::vector<PlistValue> open_;
  std::vector<std::string> openKeys_;
  std::string key_;
  bool hasKey_ = false;
  std::string text_;
  PlistValue root_;
  bool hasRoot_ = false;
  bool ok_ = true;
};

// An absent entry leaves the defaults; a present but unreadable one fails.
bool readNumbers(const PlistValue& dict, const char* key, float* out, int count) {
  const PlistValue* v = dict.at(key);
  if (!v) return true;
  return v->kind == PlistValue::Kind::Text && parseBracedNumbers(v->text, out, count);
}

bool readFrame(const std::string& name, const PlistValue& dict, SheetFrame& f) {
  if (dict.kind != PlistValue::Kind::Dict) return false;
  const PlistValue* frame = dict.at("frame");
  float r[4];
  if (!frame || frame->kind != PlistValue::Kind::Text || !parseBracedNumbers(frame->text, r, 4))
    return false;
  if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0) return false;
  float offset[2] = {0, 0};
  // Without `sourceSize` the frame counts as untrimmed: its original size is its own width and
  // height.
  float source[2] = {r[2], r[3]};
  if (!readNumbers(dict, "offset", offset, 2) || !readNumbers(dict, "sourceSize", source, 2))
    return false;
  if (source[0] < 0 || source[1] < 0) return false;
  bool rotated = false;
  if (const PlistValue* rot = dict.at("rotated")) {
    if (rot->kind != PlistValue::Kind::Bool) return false;
    rotated = rot->flag;
  }
  f.name = name;
  f.rect = {r[0], r[1], r[2], r[3]};
  f.rotated = rotated;
  f.offset = {offset[0], offset[1]};
  f.originalSize = {source[0], source[1]};
  return true;
}

}  // namespace

bool parseBracedNumbers(const std::string& text, float* out, int count) {
  int found = 0;
  const char* p = text.c_str();
  // Braces, commas and blanks merely separate, so nesting is not checked: "{{1,2},{3,4}}" and "1 2
  // 3 4" both give 1, 2, 3, 4. On failure `out` may be partly filled.
  while (*p) {
    char c = *p;
    if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++p;
      continue;
    }
    char* end = nullptr;
    float v = std::strtof(p, &end);
    // Testing `found` before the store keeps a surplus number from running past `out`: with a
    // count of 2, the third number fails.
    if (end == p || !std::isfinite(v) || found == count) return false;
    out[found++] = v;
    p = end;
  }
  return found == count;
}

bool parseSpriteSheet(const std::string& xml, SpriteSheet& out) {
  PlistBuilder builder;
  if (!SaxParser::parse(xml, builder) || !builder.ok()) return false;
  const PlistValue& root = builder.root();
  if (root.kind != PlistValue::Kind::Dict) return false;
  const PlistValue* frames = root.at("frames");
  if (!frames || frames->kind != PlistValue::Kind::Dict) return false;

  out = {};
  if (const PlistValue* meta = root.at("metadata"); meta && meta->kind == PlistValue::Kind::Dict) {
    const PlistValue* file = meta->at("textureFileName");
    if (file && file->kind == PlistValue::Kind::Text) out.textureFileName = file->text;
  }
  // Checked before reserve() asks for memory: 65536 entries pass, 65537 fail.
  if (frames->items.size() > kMaxFrames) return false;
  out.frames.reserve(frames->items.size());
  for (size_t i = 0; i < frames->items.size(); ++i) {
    SheetFrame f;
    if (!readFrame(frames->keys[i], frames->items[i], f)) return false;
    out.frames.push_back(std::move(f));
  }
  return true;
}

}  // namespace engine

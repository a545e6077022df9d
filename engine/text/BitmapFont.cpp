/*
 * Reads bitmap font descriptions, ties them to their page textures and caches the fonts by path.
 * parseBitmapFont splits the text into lines and fields, lets one reader per tag fill a
 * BitmapFontData, and checks at the end what can only be judged once every line is in. BitmapFont
 * then either notes the page paths and fetches textures through TextureCache on demand, or holds
 * textures it was given. BitmapFontCache keeps a reference to each font it has loaded until it is
 * removed.
 */
#include "engine/text/BitmapFont.h"

#include <charconv>
#include <cstdlib>

#include "engine/render/Texture.h"
#include "engine/services/FileSystem.h"

namespace engine {
namespace {

// Page ids run from 0 to 255. The bound also limits how far a single page line can make readPage
// grow the page list.
constexpr int kMaxPages = 256;
constexpr int kMaxCodePoint = 0x10FFFF;
// Glyph geometry, kerning and line metrics are held to 16 bits, so that
// layout sums of them cannot overflow.
constexpr int kMaxExtent = 1 << 15;

using Fields = std::vector<std::pair<std::string_view, std::string_view>>;

// Counting '\r' as a space lets files with CRLF line ends parse, since lines are split at '\n'
// alone.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// "tag key=value key="quoted value" ..." -> tag and fields; false on an
// unterminated quote.
bool splitLine(std::string_view line, std::string_view& tag, Fields& fields) {
  // The tag, keys and values are views into `line`, so they are valid only as long as the text
  // being parsed.
  size_t i = 0;
  auto skipSpaces = [&] { while (i < line.size() && isSpace(line[i])) ++i; };
  skipSpaces();
  size_t start = i;
  while (i < line.size() && !isSpace(line[i])) ++i;
  tag = line.substr(start, i - start);
  fields.clear();
  while (true) {
    skipSpaces();
    if (i >= line.size()) return true;
    start = i;
    while (i < line.size() && !isSpace(line[i]) && line[i] != '=') ++i;
    std::string_view key = line.substr(start, i - start);
    // The word had at least one character here, so the loop always moves forward.
    if (i >= line.size() || line[i] != '=') continue;  // a bare word: ignored
    ++i;
    std::string_view value;
    if (i < line.size() && line[i] == '"') {
      // Everything up to the next quote is the value, spaces and '=' included; there are no
      // escapes. Thus face="My Font" yields My Font.
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      value = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      start = i;
      while (i < line.size() && !isSpace(line[i])) ++i;
      value = line.substr(start, i - start);
    }
    fields.emplace_back(key, value);
  }
}

// The first field wins when a key is repeated. The pointer leads into `fields` and dies when
// splitLine clears them for the next line.
const std::string_view* findField(const Fields& fields, std::string_view key) {
  for (const auto& [k, v] : fields)
    if (k == key) return &v;
  return nullptr;
}

// Reads an integer field; absent leaves `out` as it is. False when malformed.
bool readInt(const Fields& fields, std::string_view key, int& out) {
  const std::string_view* v = findField(fields, key);
  if (!v) return true;
  int value = 0;
  const char* end = v->data() + v->size();
  auto [ptr, ec] = std::from_chars(v->data(), end, value);
  // The whole value must be a number: "12px" stops early, and an empty value, a leading '+' or a
  // number too large for int fails as well. `out` is untouched in these cases.
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

bool inRange(int v, int low, int high) { return v >= low && v <= high; }

bool readGlyph(const Fields& f, BitmapFontData& out) {
  int id = -1;
  BitmapGlyph g;
  // Without this check a missing id would keep its -1 and pass for a glyph to skip below.
  if (!findField(f, "id")) return false;
  if (!readInt(f, "id", id) || !readInt(f, "x", g.x) || !readInt(f, "y", g.y) ||
      !readInt(f, "width", g.width) || !readInt(f, "height", g.height) ||
      !readInt(f, "xoffset", g.xoffset) || !readInt(f, "yoffset", g.yoffset) ||
      !readInt(f, "xadvance", g.xadvance) || !readInt(f, "page", g.page))
    return false;
  // The page is only held under the general limit here, because page lines may still follow;
  // parseBitmapFont compares it with the real page count at the end.
  if (!inRange(g.x, 0, kMaxExtent) || !inRange(g.y, 0, kMaxExtent) ||
      !inRange(g.width, 0, kMaxExtent) || !inRange(g.height, 0, kMaxExtent) ||
      !inRange(g.xoffset, -kMaxExtent, kMaxExtent) || !inRange(g.yoffset, -kMaxExtent, kMaxExtent) ||
      !inRange(g.xadvance, -kMaxExtent, kMaxExtent) || g.page < 0 || g.page >= kMaxPages)
    return false;
  // Comes after the range checks, so a skipped glyph with bad numbers still fails the file.
  if (id < 0 || id > kMaxCodePoint) return true;  // some tools write id=-1 for "missing"
  // A later line for the same code point replaces the earlier one.
  out.glyphs[static_cast<char32_t>(id)] = g;
  return true;
}

bool readKerning(const Fields& f, BitmapFontData& out) {
  int first = -1, second = -1, amount = 0;
  if (!readInt(f, "first", first) || !readInt(f, "second", second) ||
      !readInt(f, "amount", amount) || !inRange(amount, -kMaxExtent, kMaxExtent))
    return false;
  // A pair with a missing or impossible code point is dropped without failing the font.
  if (first < 0 || second < 0 || first > kMaxCodePoint || second > kMaxCodePoint) return true;
  // The same key layout as in BitmapFontData::kerning; change both together. For 'A' (65) and 'V'
  // (86) the key is 65 * 2^32 + 86, so the pair V, A has a different one.
  out.kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] = amount;
  return true;
}

bool readPage(const Fields& f, BitmapFontData& out) {
  int id = -1;
  const std::string_view* file = findField(f, "file");
  if (!readInt(f, "id", id) || id < 0 || id >= kMaxPages || !file || file->empty()) return false;
  // Pages may come in any order. If id 2 comes first, the list grows to three with 0 and 1 empty,
  // and parseBitmapFont refuses the file if they stay so.
  if (out.pages.size() <= static_cast<size_t>(id)) out.pages.resize(id + 1);
  out.pages[id] = std::string(*file);
  return true;
}

// Keeps the slash so that a page name can be appended directly: "fonts/a.fnt" gives "fonts/", and
// "a.fnt" gives an empty string.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Null when the font lacks the code point. The pointer leads into the map and must not outlive
// this data.
const BitmapGlyph* BitmapFontData::glyph(char32_t cp) const {
  auto it = glyphs.find(cp);
  return it == glyphs.end() ? nullptr : &it->second;
}

// A pair without an entry needs no adjustment, so 0 stands for both "none" and "not listed".
int BitmapFontData::kerning(char32_t first, char32_t second) const {
  if (kernings.empty()) return 0;
  auto it = kernings.find((static_cast<uint64_t>(first) << 32) | second);
  return it == kernings.end() ? 0 : it->second;
}

bool parseBitmapFont(std::string_view text, BitmapFontData& out) {
  out = BitmapFontData{};
  bool haveCommon = false;
  int declaredPages = -1;
  std::string_view tag;
  Fields fields;
  size_t pos = 0;
  // With <= a last line without a newline is handled like the others: for "a\nb" (3 characters)
  // pos goes 0, 2, 4. Empty text is one empty line and then fails for want of a common line.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!splitLine(line, tag, fields)) return false;
    // Lines with other tags are ignored, but they still had to pass splitLine.
    if (tag == "info") {
      if (const std::string_view* face = findField(fields, "face")) out.face = std::string(*face);
      // The range check must precede std::abs below, whose result is undefined for the smallest
      // int.
      if (!readInt(fields, "size", out.size) || !inRange(out.size, -kMaxExtent, kMaxExtent))
        return false;
      out.size = std::abs(out.size);  // negative means "matched to cell height"
    } else if (tag == "common") {
      haveCommon = true;
      if (!readInt(fields, "lineHeight", out.lineHeight) || !readInt(fields, "base", out.base) ||
          !readInt(fields, "scaleW", out.scaleW) || !readInt(fields, "scaleH", out.scaleH) ||
          !readInt(fields, "pages", declaredPages))
        return false;
    } else if (tag == "page") {
      if (!readPage(fields, out)) return false;
    } else if (tag == "char") {
      if (!readGlyph(fields, out)) return false;
    } else if (tag == "kerning") {
      if (!readKerning(fields, out)) return false;
    }
  }
  // Checked after the loop since the tags may come in any order. A line height of 0, also the
  // result of a common line without one, is refused.
  if (!haveCommon || out.lineHeight <= 0 || out.lineHeight > kMaxExtent || out.pages.empty() ||
      !inRange(out.base, -kMaxExtent, kMaxExtent) || !inRange(out.scaleW, 0, kMaxExtent) ||
      !inRange(out.scaleH, 0, kMaxExtent))
    return false;
  // declaredPages stays -1 when the common line gives no count, and then there is nothing to
  // compare.
  if (declaredPages >= 0 && static_cast<size_t>(declaredPages) != out.pages.size()) return false;
  // An empty name is a gap in the page ids: ids 0 and 2 alone fail here even if the common line
  // says 3 pages.
  for (const std::string& page : out.pages)
    if (page.empty()) return false;
  // From here on a glyph's page can be used as an index into `pages` without a further check.
  for (const auto& [cp, g] : out.glyphs)
    if (static_cast<size_t>(g.page) >= out.pages.size()) return false;
  // Covers a missing info line, a missing size and a size of 0, so a parsed font has a positive
  // size.
  if (out.size == 0) out.size = out.lineHeight;
  return true;
}

// --- BitmapFont -----------------------------------------------------------

BitmapFont::~BitmapFont() = default;

BitmapFont* BitmapFont::createFromFile(const std::string& path) {
  std::string text;
  if (!FileSystem::get().read(path, text)) return nullptr;
  BitmapFontData data;
  if (!parseBitmapFont(text, data)) {
    FileSystem::get().reportProblem(path, "not a bitmap font that can be read");
    return nullptr;
  }
  const std::string folder = folderOf(path);
  std::vector<std::string> pagePaths;
  for (const std::string& file : data.pages) {
    // A page may not point outside the font's own search roots.
    if (!FileSystem::isSafeRelative(file)) return nullptr;
    const std::string pagePath = folder + file;
    // Loaded here only to find out whether it can be; the font keeps the path, and page() asks the
    // cache again.
    if (!TextureCache::get().load(pagePath)) return nullptr;
    pagePaths.push_back(pagePath);
  }
  auto* font = new BitmapFont();
  font->data_ = std::move(data);
  font->path_ = path;
  font->pagePaths_ = std::move(pagePaths);
  font->autorelease();
  return font;
}

// The data need not have come from parseBitmapFont, so the page rules are checked here too: one
// non-null texture per page name, and no glyph on a page beyond them. path() stays empty for such
// a font.
BitmapFont* BitmapFont::createWithTextures(BitmapFontData data,
                                           const std::vector<Texture*>& pages) {
  if (data.lineHeight <= 0 || pages.empty() || pages.size() != data.pages.size()) return nullptr;
  for (Texture* t : pages)
    if (!t) return nullptr;
  for (const auto& [cp, g] : data.glyphs)
    if (static_cast<size_t>(g.page) >= pages.size()) return nullptr;
  if (data.size <= 0) data.size = data.lineHeight;
  auto* font = new BitmapFont();
  font->data_ = std::move(data);
  for (Texture* t : pages) font->ownPages_.emplace_back(t);
  font->autorelease();
  return font;
}

// A font fills only one of the two lists, depending on how it was created, so the order of these
// tests does not matter. An index past the end gives null.
Texture* BitmapFont::page(size_t index) const {
  if (index < ownPages_.size()) return ownPages_[index].get();
  if (index < pagePaths_.size()) return TextureCache::get().load(pagePaths_[index]);
  return nullptr;
}

// --- BitmapFontCache -------------------------------------------------------

BitmapFontCache& BitmapFontCache::get() {
  static BitmapFontCache cache;
  return cache;
}

// Only successes are stored, so a path that failed is read again at the next call. The key is the
// path as written: two spellings of one file make two fonts.
BitmapFont* BitmapFontCache::load(const std::string& path) {
  if (BitmapFont* font = find(path)) return font;
  BitmapFont* font = BitmapFont::createFromFile(path);
  // The map's RefPtr is what keeps the autoreleased font alive beyond this call's caller.
  if (font) fonts_[path] = font;
  return font;
}

// Never reads a file; null means only that the font is not in the cache.
BitmapFont* BitmapFontCache::find(const std::string& path) const {
  auto it = fonts_.find(path);
  return it == fonts_.end() ? nullptr : it->second.get();
}

// Drops just the cache's own reference, and the next load of this path reads the file anew.
void BitmapFontCache::remove(const std::string& path) { fonts_.erase(path); }

void BitmapFontCache::clear() { fonts_.clear(); }

}  // namespace engine

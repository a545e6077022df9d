#include "engine/text/TextLayout.h"

namespace engine {
namespace {

constexpr size_t kNoBreak = std::u32string::npos;

void trimTrailingSpaces(std::u32string& s) {
  while (!s.empty() && s.back() == U' ') s.pop_back();
}

void trimLeadingSpaces(std::u32string& s) {
  size_t n = 0;
  while (n < s.size() && s[n] == U' ') ++n;
  s.erase(0, n);
}

// Greedy wrapping of one paragraph (no "\n" inside).
void wrapParagraph(const std::u32string& para, float maxWidth, const AdvanceFn& advance,
                   std::vector<std::u32string>& out) {
  std::u32string line;
  float width = 0;
  size_t breakAt = kNoBreak;  // index in `line` where it may be cut
  bool wrapped = false;
  for (char32_t cp : para) {
    if (wrapped && line.empty() && cp == U' ') continue;  // no spaces opening a wrapped line
    const char32_t prev = line.empty() ? 0 : line.back();
    float w = advance(prev, cp);
    if (cp != U' ' && !line.empty() && width + w > maxWidth) {
      std::u32string rest;
      if (breakAt != kNoBreak && breakAt > 0) {
        rest = line.substr(breakAt);
        line.erase(breakAt);
      }
      trimTrailingSpaces(line);
      if (!line.empty()) out.push_back(line);
      trimLeadingSpaces(rest);
      line = rest;
      width = measureLine(line, advance);
      breakAt = kNoBreak;
      wrapped = true;
      w = advance(line.empty() ? 0 : line.back(), cp);
      // With proportional glyphs the carried-over word may still not take cp:
      // it has no break inside, so it is cut here like any over-long word.
      if (!line.empty() && width + w > maxWidth) {
        out.push_back(line);
        line.clear();
        width = 0;
        w = advance(0, cp);
      }
    }
    if (isBreakAnywhere(cp) && !line.empty()) breakAt = line.size();
    line.push_back(cp);
    width += w;
    if (cp == U' ' || isBreakAnywhere(cp)) breakAt = line.size();
  }
  trimTrailingSpaces(line);
  out.push_back(line);
}

}  // namespace

bool isBreakAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF)     // radicals, CJK punctuation, kana, Han
         || (cp >= 0xAC00 && cp <= 0xD7AF)  // hangul syllables
         || (cp >= 0xF900 && cp <= 0xFAFF)  // compatibility ideographs
         || (cp >= 0xFF00 && cp <= 0xFFEF)  // full-width forms
         || (cp >= 0x20000 && cp <= 0x3FFFF);
}

float measureLine(const std::u32string& line, const AdvanceFn& advance) {
  float width = 0;
  char32_t prev = 0;
  for (char32_t cp : line) {
    width += advance(prev, cp);
    prev = cp;
  }
  return width;
}

std::vector<std::u32string> wrapLines(const std::u32string& text, float maxWidth,
                                      const AdvanceFn& advance) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(U'\n', start);
    const std::u32string para =
        text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
    if (maxWidth > 0)
      wrapParagraph(para, maxWidth, advance, lines);
    else
      lines.push_back(para);
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  return lines;
}

float alignOffset(TextAlign align, float boxWidth, float lineWidth) {
  switch (align) {
    case TextAlign::Center: return (boxWidth - lineWidth) * 0.5f;
    case TextAlign::Right: return boxWidth - lineWidth;
    case TextAlign::Left: break;
  }
  return 0;
}

}  // namespace engine

/*
 * Lays out text as textured quads taken from a bitmap font's pages. Setters that change the text,
 * font, scale, width or alignment end in layout(), which rebuilds the lines, their widths and
 * offsets and the quads, and sets the node's content size. draw() only transforms and tints the
 * stored quads, so a colour change needs no new layout. The per-line getters read the result of
 * the last layout and give an empty or zero value past its end.
 */
#include "engine/text/Label.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Utf8.h"

namespace engine {

Label* Label::create() { return makeNode<Label>(); }

Label* Label::create(const std::string& fntPath, const std::string& text, float width,
                     TextAlign align) {
  BitmapFont* font = BitmapFontCache::get().load(fntPath);
  return font ? createWithFont(font, text, width, align) : nullptr;
}

Label* Label::createWithFont(BitmapFont* font, const std::string& text, float width,
                             TextAlign align) {
  if (!font) return nullptr;
  Label* label = create();
  if (!label) return nullptr;
  label->font_ = font;
  label->text_ = text;
  // A negative width counts as 0, which turns wrapping off.
  label->width_ = std::max(0.0f, width);
  label->align_ = align;
  label->layout();
  return label;
}

Label::~Label() = default;

bool Label::init() {
  setAnchor({0.5f, 0.5f});
  return true;
}

bool Label::setFontFile(const std::string& fntPath) {
  BitmapFont* font = BitmapFontCache::get().load(fntPath);
  if (!font) return false;
  setFont(font);
  return true;
}

void Label::setFont(BitmapFont* font) {
  if (font == font_.get()) return;
  font_ = font;
  // A size asked for earlier, even before there was a font, is applied to the new one: size 24 on
  // a font made at 32 gives scale 0.75. A scale set directly leaves fontSize_ at 0 and carries
  // over unchanged.
  if (font_ && fontSize_ > 0) fontScale_ = fontSize_ / static_cast<float>(font_->data().size);
  layout();
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  layout();
}

void Label::setWidth(float width) {
  width_ = std::max(0.0f, width);
  layout();
}

void Label::setAlignment(TextAlign align) {
  align_ = align;
  layout();
}

void Label::setFontSize(float size) {
  if (size <= 0) return;
  fontSize_ = size;
  if (font_) fontScale_ = size / static_cast<float>(font_->data().size);
  layout();
}

void Label::setFontScale(float scale) {
  if (scale <= 0) return;
  // Drops the asked-for size, or the next setFont() would work out a scale from it and overwrite
  // this one.
  fontSize_ = 0;
  fontScale_ = scale;
  layout();
}

std::string Label::line(size_t index) const {
  return index < lines_.size() ? encodeUtf8(lines_[index]) : std::string();
}

float Label::lineWidth(size_t index) const {
  return index < lineWidths_.size() ? lineWidths_[index] : 0.0f;
}

float Label::lineOffset(size_t index) const {
  return index < lineOffsets_.size() ? lineOffsets_[index] : 0.0f;
}

// Characters the font can draw: unknown ones become '?' when the font has
// it, and are dropped otherwise.
std::u32string Label::printable(const std::u32string& text) const {
  const BitmapFontData& data = font_->data();
  const bool hasQuestion = data.glyph(U'?') != nullptr;
  std::u32string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    // Dropping "\r" lets "\r\n" count as one line end.
    if (cp == U'\r') continue;
    if (cp == U'\t') cp = U' ';
    // A newline needs no glyph; it is kept because wrapLines() splits on it.
    if (cp == U'\n' || data.glyph(cp))
      out.push_back(cp);
    else if (hasQuestion)
      out.push_back(U'?');
  }
  return out;
}

void Label::layout() {
  lines_.clear();
  lineWidths_.clear();
  lineOffsets_.clear();
  quads_.clear();
  if (!font_) {
    Node::setContentSize({width_, 0});
    return;
  }
  const BitmapFontData& data = font_->data();
  const float s = fontScale_;
  // Must add up advance and kerning as the pen loop below does, or wrapping and alignment would
  // disagree with where the glyphs land.
  AdvanceFn advance = [&data, s](char32_t prev, char32_t cp) {
    const BitmapGlyph* g = data.glyph(cp);
    const int kern = prev ? data.kerning(prev, cp) : 0;
    return static_cast<float>((g ? g->xadvance : 0) + kern) * s;
  };
  // Filtering comes before wrapping so that only characters with a glyph are measured.
  lines_ = wrapLines(printable(decodeUtf8(text_)), width_, advance);

  float widest = 0;
  for (const std::u32string& l : lines_) {
    lineWidths_.push_back(measureLine(l, advance));
    widest = std::max(widest, lineWidths_.back());
  }
  // Without a wrap width the widest line sets the box, and shorter lines are aligned against it.
  const float boxWidth = width_ > 0 ? width_ : widest;
  const float lineHeight = static_cast<float>(data.lineHeight) * s;
  const float height = lineHeight * static_cast<float>(lines_.size());
  Node::setContentSize({boxWidth, height});

  std::vector<Size> pageSizes;
  for (size_t i = 0; i < font_->pageCount(); ++i) {
    Texture* t = font_->page(i);
    // Texture coordinates need a page size even when the texture is absent, so the size given in
    // the font data is used then. The floor of 1 below keeps the later divisions away from zero.
    Size size = t && t->width() > 0 ? Size(t->width(), t->height())
                                    : Size(data.scaleW, data.scaleH);
    pageSizes.push_back({std::max(1.0f, size.width), std::max(1.0f, size.height)});
  }

  for (size_t i = 0; i < lines_.size(); ++i) {
    // y points up, so the first line starts at the full height: 3 lines of 20 have their tops at
    // 60, 40 and 20.
    const float top = height - lineHeight * static_cast<float>(i);
    // Can be negative: a single glyph wider than the wrap width still gets its line, and a line of
    // 120 centred in 100 starts at -10.
    float pen = alignOffset(align_, boxWidth, lineWidths_[i]);
    lineOffsets_.push_back(pen);
    char32_t prev = 0;
    for (char32_t cp : lines_[i]) {
      const BitmapGlyph* g = data.glyph(cp);
      if (!g) continue;
      if (prev) pen += static_cast<float>(data.kerning(prev, cp)) * s;
      prev = cp;
      // A glyph with no area makes no quad but still moves the pen.
      if (g->width > 0 && g->height > 0) {
        const Size page = pageSizes[g->page];
        Quad q;
        // yoffset counts down from the line top: at scale 1 with top 60, yoffset 4 and height 12,
        // the box spans y 44 to 56.
        q.box = Rect(pen + g->xoffset * s, top - (g->yoffset + g->height) * s, g->width * s,
                     g->height * s);
        // Fractions of the page: x 64 and width 16 on a page 256 wide give u from 0.25 to 0.3125.
        q.u0 = g->x / page.width;
        q.v0 = g->y / page.height;
        q.u1 = (g->x + g->width) / page.width;
        q.v1 = (g->y + g->height) / page.height;
        q.page = g->page;
        quads_.push_back(q);
      }
      pen += g->xadvance * s;
    }
  }
}

void Label::draw(Canvas& canvas, const Affine& world, uint8_t opacity) {
  if (!font_ || quads_.empty() || opacity == 0) return;
  const Color3 c = color();
  const Color4 tint{c.r, c.g, c.b, opacity};
  std::vector<Texture*> pages;
  for (size_t i = 0; i < font_->pageCount(); ++i) pages.push_back(font_->page(i));
  for (const Quad& q : quads_) {
    Texture* texture = pages[q.page];
    // A page without a texture loses only its own glyphs; the others are still drawn.
    if (!texture) continue;
    const Rect& b = q.box;
    // v grows down the page while y grows up, so the lower corners take v1.
    const Vertex corners[4] = {
        {world.apply({b.minX(), b.minY()}), tint, {q.u0, q.v1}},
        {world.apply({b.maxX(), b.minY()}), tint, {q.u1, q.v1}},
        {world.apply({b.minX(), b.maxY()}), tint, {q.u0, q.v0}},
        {world.apply({b.maxX(), b.maxY()}), tint, {q.u1, q.v0}},
    };
    canvas.drawQuad(texture, corners);
  }
}

}  // namespace engine

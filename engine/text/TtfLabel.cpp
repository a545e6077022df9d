/*
 * Turns text into one texture with SDL_ttf and draws it as a single tinted quad. initWithFont()
 * must open a font before anything appears; after that, a change of text, size, width or alignment
 * ends in render(), which wraps the text, draws the lines onto a surface and makes the texture
 * from it. The setters skip values equal to the current ones, because a render repeats all of that
 * work.
 */
#include "engine/text/TtfLabel.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"
#include "engine/services/FileSystem.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

bool ensureTtf() {
  // Evaluated once per process, so a failed start is remembered and not tried again.
  static bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  return ready;
}

// The font is opened at whole point sizes: 17.6 becomes 18, and 0.3 is raised to 1.
int pointSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

std::u32string cleanText(const std::string& text) {
  std::u32string out;
  for (char32_t cp : decodeUtf8(text)) {
    if (cp == U'\r') continue;
    out.push_back(cp == U'\t' ? U' ' : cp);
  }
  return out;
}

}  // namespace

TtfLabel* TtfLabel::create(const std::string& text, const std::string& fontPath, float fontSize,
                           float width, TextAlign align) {
  return makeNode<TtfLabel>(text, fontPath, fontSize, width, align);
}

bool TtfLabel::init(const std::string& text, const std::string& fontPath, float fontSize, float width,
                    TextAlign align) {
  // Set before the font is opened, because initWithFont() renders at once with these values.
  width_ = std::max(0.0f, width);
  align_ = align;
  shown_ = text;
  return initWithFont(fontPath, fontSize);
}

TtfLabel::~TtfLabel() {
  if (font_) TTF_CloseFont(font_);
}

bool TtfLabel::initWithFont(const std::string& fontPath, float fontSize) {
  if (!init() || fontSize <= 0 || !ensureTtf()) return false;
  const std::string full = FileSystem::get().resolve(fontPath);
  TTF_Font* font = full.empty() ? nullptr : TTF_OpenFont(full.c_str(), pointSize(fontSize));
  if (!font) {
    FileSystem::get().reportProblem(fontPath, full.empty() ? "missing" : "not a font that can be read");
    return false;
  }
  // The old font is closed only once the new one is open, so a failed load keeps the old one in
  // use.
  if (font_) TTF_CloseFont(font_);
  font_ = font;
  fontSize_ = fontSize;
  setAnchor({0.5f, 0.5f});
  render();
  return true;
}

void TtfLabel::setString(const std::string& text) { show(text); }

void TtfLabel::show(const std::string& text) {
  // renders_ stays 0 until there is a font, so equal text is skipped only after a first render.
  if (text == shown_ && renders_ > 0) return;
  shown_ = text;
  render();
}

void TtfLabel::setFontSize(float size) {
  if (size <= 0 || size == fontSize_ || !font_) return;
  if (TTF_SetFontSize(font_, pointSize(size)) != 0) return;
  // Holds the size asked for, not the rounded one, and keeps its old value if SDL_ttf refuses the
  // change.
  fontSize_ = size;
  render();
}

void TtfLabel::setWidth(float width) {
  width = std::max(0.0f, width);
  if (width == width_) return;
  width_ = width;
  render();
}

void TtfLabel::setAlignment(TextAlign align) {
  if (align == align_) return;
  align_ = align;
  render();
}

void TtfLabel::render() {
  // Cleared first, so that an early return below leaves a label that draws nothing instead of
  // outdated text.
  texture_.reset();
  textureSize_ = {};
  if (!font_) return;
  ++renders_;
  TTF_Font* font = font_;
  AdvanceFn advance = [font](char32_t prev, char32_t cp) {
    int adv = 0;
    if (TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &adv) != 0) adv = 0;
    if (prev) adv += TTF_GetFontKerningSizeGlyphs32(font, prev, cp);
    return static_cast<float>(adv);
  };
  const std::vector<std::u32string> lines = wrapLines(cleanText(shown_), width_, advance);
  lineCount_ = lines.size();

  std::vector<std::string> utf8;
  std::vector<int> widths;
  int widest = 0;
  for (const std::u32string& line : lines) {
    utf8.push_back(encodeUtf8(line));
    int w = 0, h = 0;
    // Measures the whole string as it will be rendered, which can differ from the summed advances
    // used for wrapping.
    if (!utf8.back().empty() && TTF_SizeUTF8(font, utf8.back().c_str(), &w, &h) != 0) w = 0;
    widths.push_back(w);
    widest = std::max(widest, w);
  }
  const int lineSkip = std::max(1, TTF_FontLineSkip(font));
  const float boxWidth = width_ > 0 ? width_ : static_cast<float>(widest);
  const int height = lineSkip * static_cast<int>(lines.size());
  // Set before the early return below, so blank text still takes up the height of its lines.
  Node::setContentSize({boxWidth, static_cast<float>(height)});

  // Rounded up so that a fractional box keeps its last column: 100.5 needs 101 pixels.
  const int surfaceWidth = static_cast<int>(std::ceil(boxWidth));
  if (widest == 0 || surfaceWidth <= 0 || height <= 0) return;
  SDL_Surface* canvas =
      SDL_CreateRGBSurfaceWithFormat(0, surfaceWidth, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!canvas) return;
  // Transparent white, not transparent black, so that filtering at glyph edges would mix in no
  // dark colour.
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i].empty()) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, utf8[i].c_str(), white);
    if (!line) continue;
    // Copies the line's alpha as rendered instead of blending it with the canvas.
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
    // In a box of 100, a line of 60 starts at 20 when centred and at 40 when right-aligned. A line
    // measured wider than the box gives a negative offset, which is held at 0 below.
    const float offset = alignOffset(align_, boxWidth, static_cast<float>(widths[i]));
    SDL_Rect dst{static_cast<int>(std::lround(std::max(0.0f, offset))),
                 static_cast<int>(i) * lineSkip, line->w, line->h};
    SDL_BlitSurface(line, nullptr, canvas, &dst);
    SDL_FreeSurface(line);
  }
  texture_ = TextureCache::get().fromSurface(canvas, "ttf-label");
  textureSize_ = {static_cast<float>(surfaceWidth), static_cast<float>(height)};
  SDL_FreeSurface(canvas);
}

void TtfLabel::draw(Canvas& canvas, const Affine& world, uint8_t opacity) {
  if (!texture_ || opacity == 0) return;
  const Color3 c = drawColor();
  const Color4 tint{c.r, c.g, c.b, opacity};
  const float w = textureSize_.width, h = textureSize_.height;
  // Surface rows run down while label y runs up, so the bottom corners take v 1.
  const Vertex corners[4] = {
      {world.apply({0, 0}), tint, {0, 1}},
      {world.apply({w, 0}), tint, {1, 1}},
      {world.apply({0, h}), tint, {0, 0}},
      {world.apply({w, h}), tint, {1, 0}},
  };
  canvas.drawQuad(texture_.get(), corners);
}

}  // namespace engine

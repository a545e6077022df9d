#include "engine/backend/renderer/RendererBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "engine/backend/renderer/AxisQuad.h"
#include "engine/render/Canvas.h"
#include "engine/render/PixelRound.h"
#include "engine/render/Texture.h"

namespace engine {

RendererBackend::RendererBackend(SDL_Renderer* renderer, Size size)
    : renderer_(renderer), size_(size) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

RendererBackend::~RendererBackend() { destroyRenderer(); }

void RendererBackend::destroyRenderer() {
  // Destroying the renderer frees every texture it still owns.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  textures_.clear();
}

Texture* RendererBackend::createTexture(SDL_Surface* surface, const std::string& label) {
  if (!surface) return nullptr;
  SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!handle) return nullptr;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  textures_.insert(handle);
  return makeRef<Texture>(surface->w, surface->h, handle, label);
}

void RendererBackend::destroyTexture(void* handle) {
  if (!handle || textures_.erase(handle) == 0) return;
  SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
}

void RendererBackend::beginFrame(Color4 clear) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void RendererBackend::drawGeometry(Texture* texture, const Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
  if (vertexCount <= 0) return;
  scratch_.resize(static_cast<size_t>(vertexCount));
  toScratch(vertices, vertexCount, 0);
  SDL_Texture* handle = texture ? static_cast<SDL_Texture*>(texture->handle()) : nullptr;
  if (handle && software_) {
    drawSoftware(handle, texture->width(), texture->height(), indices, indexCount);
    return;
  }
  SDL_RenderGeometry(renderer_, handle, scratch_.data(), vertexCount, indices, indexCount);
}

void RendererBackend::toScratch(const Vertex* vertices, int count, size_t at) {
  const float h = size_.height;
  for (int i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& s = scratch_[at + static_cast<size_t>(i)];
    s.position = {v.pos.x, h - v.pos.y};
    s.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    s.tex_coord = {v.uv.x, v.uv.y};
  }
}

bool RendererBackend::drawSprites(Texture* texture, const SpriteQuad* sprites, int count) {
  SDL_Texture* handle = texture ? static_cast<SDL_Texture*>(texture->handle()) : nullptr;
  if (!software_ || !handle) return false;
  // Runs of sprites that are not upright go as one set of triangles.
  scratch_.clear();
  scratchIndices_.clear();
  auto drawRun = [&] {
    if (scratchIndices_.empty()) return;
    SDL_RenderGeometry(renderer_, handle, scratch_.data(), static_cast<int>(scratch_.size()), scratchIndices_.data(),
                       static_cast<int>(scratchIndices_.size()));
    scratch_.clear();
    scratchIndices_.clear();
  };
  for (int i = 0; i < count; ++i) {
    const SpriteQuad& sprite = sprites[i];
    if (sprite.upright) {
      drawRun();
      if (!copyPlain(handle, sprite)) copyQuad(handle, uprightQuad(sprite));
      continue;
    }
    const size_t base = scratch_.size();
    scratch_.resize(base + 4);
    toScratch(sprite.corners, 4, base);
    for (int k : {0, 1, 2, 2, 1, 3}) scratchIndices_.push_back(static_cast<int>(base) + k);
  }
  drawRun();
  return true;
}

// The plain copy of an upright, unturned, unmirrored and untinted sprite,
// edges rounded as copyQuad rounds them; false for any other sprite.
bool RendererBackend::copyPlain(SDL_Texture* handle, const SpriteQuad& sprite) {
  const Vertex& bl = sprite.corners[0];
  const Vertex& tr = sprite.corners[3];
  if (sprite.quarterTurns != 0 || sprite.mirrored || !(bl.color == Color4{255, 255, 255, 255})) return false;
  const float h = size_.height;
  const float blY = h - bl.pos.y, trY = h - tr.pos.y;
  const int x0 = roundPixel(std::min(bl.pos.x, tr.pos.x));
  const int x1 = roundPixel(std::max(bl.pos.x, tr.pos.x));
  const int y0 = roundPixel(std::min(blY, trY));
  const int y1 = roundPixel(std::max(blY, trY));
  if (x1 <= x0 || y1 <= y0) return true;
  // Whole pixels as floats: the call SDL_RenderCopy itself makes.
  const SDL_Rect source{sprite.sourceX, sprite.sourceY, sprite.sourceWidth, sprite.sourceHeight};
  const SDL_FRect target{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
  SDL_RenderCopyF(renderer_, handle, &source, &target);
  return true;
}

// Where an upright sprite lies in SDL's space, as the copy takes it: the
// same rectangle readAxisQuad finds for its corners.
AxisQuad RendererBackend::uprightQuad(const SpriteQuad& sprite) const {
  const float h = size_.height;
  const Vertex& bl = sprite.corners[0];
  const Vertex& tr = sprite.corners[3];
  const float blY = h - bl.pos.y, trY = h - tr.pos.y;
  AxisQuad quad;
  quad.source = {sprite.sourceX, sprite.sourceY, sprite.sourceWidth, sprite.sourceHeight};
  quad.quarterTurns = sprite.quarterTurns;
  quad.mirrored = sprite.mirrored;
  quad.color = {bl.color.r, bl.color.g, bl.color.b, bl.color.a};
  const float x0 = std::min(bl.pos.x, tr.pos.x), x1 = std::max(bl.pos.x, tr.pos.x);
  const float y0 = std::min(blY, trY), y1 = std::max(blY, trY);
  float w = x1 - x0, ht = y1 - y0;
  if (quad.quarterTurns % 2 == 1) std::swap(w, ht);
  quad.target = {(x0 + x1 - w) * 0.5f, (y0 + y1 - ht) * 0.5f, w, ht};
  return quad;
}

// Quads come from the canvas as corners bl, br, tl, tr with indices 0 1 2 2 1
// 3. Axis-aligned ones are copied here, between the runs of triangles around
// them: SDL's own rectangle shortcut truncates position and size separately,
// which leaves one-pixel gaps between neighbours at fractional edges.
void RendererBackend::drawSoftware(SDL_Texture* handle, int textureWidth, int textureHeight,
                                   const int* indices, int indexCount) {
  const int vertexCount = static_cast<int>(scratch_.size());
  int runStart = 0;
  for (int i = 0; i + 5 < indexCount; i += 6) {
    const int* q = indices + i;
    int b = q[0];
    if (b < 0 || b + 3 >= vertexCount || q[1] != b + 1 || q[2] != b + 2 || q[3] != b + 2 ||
        q[4] != b + 1 || q[5] != b + 3)
      continue;
    AxisQuad quad;
    if (!readAxisQuad(&scratch_[static_cast<size_t>(b)], textureWidth, textureHeight, quad))
      continue;
    if (i > runStart)
      SDL_RenderGeometry(renderer_, handle, scratch_.data(), vertexCount, indices + runStart,
                         i - runStart);
    copyQuad(handle, quad);
    runStart = i + 6;
  }
  if (indexCount > runStart)
    SDL_RenderGeometry(renderer_, handle, scratch_.data(), vertexCount, indices + runStart,
                       indexCount - runStart);
}

namespace {

// The pixels a quad covers on screen, every edge rounded by the same rule
// whatever the quad's turn, so that neighbours share their boundary: a
// mirrored tile beside a plain one leaves no seam between them.
SDL_Rect screenPixels(const AxisQuad& quad) {
  const SDL_FRect& t = quad.target;
  const bool across = quad.quarterTurns % 2 == 1;
  const float w = across ? t.h : t.w, h = across ? t.w : t.h;
  const float x = t.x + (t.w - w) * 0.5f, y = t.y + (t.h - h) * 0.5f;
  const int x0 = roundPixel(x), y0 = roundPixel(y);
  return {x0, y0, roundPixel(x + w) - x0, roundPixel(y + h) - y0};
}

}  // namespace

void RendererBackend::copyQuad(SDL_Texture* handle, const AxisQuad& quad) {
  const SDL_Rect pixels = screenPixels(quad);
  if (pixels.w <= 0 || pixels.h <= 0) return;
  // Most quads are plain white and opaque: the texture's modulation is only
  // touched (and put back) for the others.
  const bool tinted = quad.color.r != 255 || quad.color.g != 255 || quad.color.b != 255 || quad.color.a != 255;
  if (tinted) {
    SDL_SetTextureColorMod(handle, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(handle, quad.color.a);
  }
  if (quad.straight()) {
    SDL_RenderCopy(renderer_, handle, &quad.source, &pixels);
  } else {
    copyTurned(handle, quad, pixels);
  }
  if (tinted) {
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
  }
}

// The unturned rectangle centred on the pixels. A quarter turn of a
// rectangle whose sides differ by an odd count would centre it between two
// pixels, where SDL's turned copy lands a pixel off: it is then drawn one
// pixel longer and clipped to the pixels.
void RendererBackend::copyTurned(SDL_Texture* handle, const AxisQuad& quad, const SDL_Rect& pixels) {
  const SDL_RendererFlip flip = quad.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  const bool across = quad.quarterTurns % 2 == 1;
  const bool between = across && (pixels.w - pixels.h) % 2 != 0;
  const int screenW = pixels.w + (between ? 1 : 0);
  const int w = across ? pixels.h : screenW, h = across ? screenW : pixels.h;
  const SDL_Rect target{pixels.x + (screenW - w) / 2, pixels.y + (pixels.h - h) / 2, w, h};
  if (!between) {
    SDL_RenderCopyEx(renderer_, handle, &quad.source, &target, quad.angle(), nullptr, flip);
    return;
  }
  SDL_Rect old{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  if (clipped) SDL_RenderGetClipRect(renderer_, &old);
  SDL_Rect clip = pixels;
  if (clipped && !SDL_IntersectRect(&old, &pixels, &clip)) return;
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_RenderCopyEx(renderer_, handle, &quad.source, &target, quad.angle(), nullptr, flip);
  SDL_RenderSetClipRect(renderer_, clipped ? &old : nullptr);
}

SDL_Rect RendererBackend::toSdlRect(const Rect& r, float windowHeight) {
  int x0 = static_cast<int>(std::lround(r.minX()));
  int x1 = static_cast<int>(std::lround(r.maxX()));
  int y0 = static_cast<int>(std::lround(windowHeight - r.maxY()));
  int y1 = static_cast<int>(std::lround(windowHeight - r.minY()));
  return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

void RendererBackend::setClip(const Rect* windowRect) {
  if (!windowRect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r = toSdlRect(*windowRect, size_.height);
  SDL_RenderSetClipRect(renderer_, &r);
}

bool RendererBackend::writePng(SDL_Surface* pixels, const std::string& path) {
  return pixels && !path.empty() && IMG_SavePNG(pixels, path.c_str()) == 0;
}

}  // namespace engine

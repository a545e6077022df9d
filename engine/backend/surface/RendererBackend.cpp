#include "engine/backend/surface/RendererBackend.h"

#include <cmath>

#include <SDL_image.h>

#include "engine/render/Canvas.h"
#include "engine/render/Texture.h"

namespace engine {

RendererBackend::RendererBackend(SDL_Renderer* renderer, Size size)
    : renderer_(renderer), size_(size) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
  auto* t = new Texture(surface->w, surface->h, handle, label);
  t->autorelease();
  return t;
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

namespace {

// Corners bl, br, tl, tr (SDL space, y down) of an upright rectangle whose
// texture rectangle runs the same way: right is +u, down is +v.
bool mapsStraight(const SDL_Vertex& bl, const SDL_Vertex& br, const SDL_Vertex& tl,
                  const SDL_Vertex& tr) {
  bool upright = bl.position.x == tl.position.x && br.position.x == tr.position.x &&
                 bl.position.y == br.position.y && tl.position.y == tr.position.y;
  bool uvUpright = bl.tex_coord.x == tl.tex_coord.x && br.tex_coord.x == tr.tex_coord.x &&
                   bl.tex_coord.y == br.tex_coord.y && tl.tex_coord.y == tr.tex_coord.y;
  return upright && uvUpright &&
         (br.position.x - bl.position.x) * (br.tex_coord.x - bl.tex_coord.x) >= 0 &&
         (tl.position.y - bl.position.y) * (tl.tex_coord.y - bl.tex_coord.y) >= 0;
}

bool axisAligned(const SDL_Vertex& bl, const SDL_Vertex& br, const SDL_Vertex& tl,
                 const SDL_Vertex& tr) {
  bool upright = bl.position.x == tl.position.x && br.position.x == tr.position.x &&
                 bl.position.y == br.position.y && tl.position.y == tr.position.y;
  bool turned = bl.position.x == br.position.x && tl.position.x == tr.position.x &&
                bl.position.y == tl.position.y && br.position.y == tr.position.y;
  return upright || turned;
}

}  // namespace

// SDL's software renderer draws two triangles forming an axis-aligned
// rectangle as a plain copy of the texture rectangle between two corners.
// That loses mirrored sprites and frames stored turned in their sheet, so
// such quads get one corner moved by a hair (far below a pixel) and take the
// triangle path. Quads come from the canvas as corners bl, br, tl, tr with
// indices 0 1 2 2 1 3.
void RendererBackend::keepTurnedQuadsOnTrianglePath(std::vector<SDL_Vertex>& v,
                                                     const int* indices, int indexCount) {
  constexpr float kHair = 1.0f / 256.0f;
  const int vertexCount = static_cast<int>(v.size());
  for (int i = 0; i + 5 < indexCount; i += 6) {
    const int* q = indices + i;
    int b = q[0];
    if (b < 0 || b + 3 >= vertexCount || q[1] != b + 1 || q[2] != b + 2 || q[3] != b + 2 ||
        q[4] != b + 1 || q[5] != b + 3)
      continue;
    SDL_Vertex* c = &v[static_cast<size_t>(b)];
    if (axisAligned(c[0], c[1], c[2], c[3]) && !mapsStraight(c[0], c[1], c[2], c[3]))
      c[3].position.x += kHair;
  }
}

void RendererBackend::drawGeometry(Texture* texture, const Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
  if (vertexCount <= 0) return;
  scratch_.resize(static_cast<size_t>(vertexCount));
  const float h = size_.height;
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& s = scratch_[static_cast<size_t>(i)];
    s.position = {v.pos.x, h - v.pos.y};
    s.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    s.tex_coord = {v.uv.x, v.uv.y};
  }
  SDL_Texture* handle = texture ? static_cast<SDL_Texture*>(texture->handle()) : nullptr;
  if (handle) keepTurnedQuadsOnTrianglePath(scratch_, indices, indexCount);
  SDL_RenderGeometry(renderer_, handle, scratch_.data(), vertexCount, indices, indexCount);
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

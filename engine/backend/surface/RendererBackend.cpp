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

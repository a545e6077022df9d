#include "RecordingBackend.h"

#include <SDL.h>

engine::Texture* RecordingBackend::createTexture(SDL_Surface* surface, const std::string& label) {
  if (!surface) return nullptr;
  auto* t = new engine::Texture(surface->w, surface->h, nullptr, label);
  t->autorelease();
  return t;
}

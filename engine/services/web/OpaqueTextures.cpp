// SDL's GLES2 renderer draws a texture without an alpha channel into a
// target texture with its padding byte as alpha, which is mostly 0: opaque
// pictures (the meadow behind the menus) vanish. The window backend draws
// every frame into a target texture, so in the browser each opaque surface
// gets an alpha channel on its way to becoming a texture. The link wraps
// SDL's function with this one (web/web.cmake).
#include <SDL.h>

extern "C" SDL_Texture* __real_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);

extern "C" SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  const bool opaque = surface && surface->format && surface->format->Amask == 0 && !surface->format->palette &&
                      !SDL_HasColorKey(surface);
  if (!opaque) return __real_SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Surface* withAlpha = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!withAlpha) return __real_SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Texture* texture = __real_SDL_CreateTextureFromSurface(renderer, withAlpha);
  SDL_FreeSurface(withAlpha);
  return texture;
}

#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/services/FileSystem.h"
#include "engine/services/MediaCheck.h"

namespace engine {

Texture::Texture(int w, int h, void* handle, std::string path)
    : width_(w), height_(h), handle_(handle), path_(std::move(path)) {}

Texture::~Texture() {
  if (!handle_) return;
  if (Backend* b = Director::get().backend()) b->destroyTexture(handle_);
}

TextureCache& TextureCache::get() {
  // Never destroyed: textures must not outlive the director's backend at exit.
  static TextureCache* cache = new TextureCache();
  return *cache;
}

namespace {

// Our check names what the bytes are; the library then decodes them as that
// format only, whatever it might guess from them.
SDL_Surface* decodeImage(const std::string& bytes, std::string& why) {
  if (!media::checkPicture(bytes, why)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) why = "not a picture that can be read";
  return surface;
}

// Without a backend (pure logic tests) a texture keeps only its size.
Texture* makeTexture(SDL_Surface* surface, const std::string& label) {
  if (Backend* b = Director::get().backend()) return b->createTexture(surface, label);
  return makeRef<Texture>(surface->w, surface->h, nullptr, label);
}

}  // namespace

Texture* TextureCache::load(const std::string& path) {
  std::string full = FileSystem::get().resolve(path);
  if (full.empty()) {
    FileSystem::get().reportProblem(path, "missing");
    return nullptr;
  }
  if (auto it = textures_.find(full); it != textures_.end()) return it->second.get();
  std::string bytes, why = "cannot be read";
  SDL_Surface* surface = nullptr;
  if (FileSystem::readAbsolute(full, bytes)) surface = decodeImage(bytes, why);
  if (!surface) {
    FileSystem::get().reportProblem(path, why);
    return nullptr;
  }
  Texture* t = makeTexture(surface, path);
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  textures_[full] = t;
  return t;
}

Texture* TextureCache::fromSurface(SDL_Surface* surface, const std::string& label) {
  if (!surface) return nullptr;
  return makeTexture(surface, label);
}

std::unordered_map<std::string, RefPtr<Texture>>::iterator TextureCache::lookup(const std::string& path) {
  std::string full = FileSystem::get().resolve(path);
  if (!full.empty()) {
    if (auto it = textures_.find(full); it != textures_.end()) return it;
  }
  // The file may be gone or the roots changed since it was loaded.
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second->path() == path || it->first == path) return it;
  }
  return textures_.end();
}

Texture* TextureCache::find(const std::string& path) const {
  auto it = const_cast<TextureCache*>(this)->lookup(path);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::remove(const std::string& path) {
  auto it = lookup(path);
  if (it == textures_.end()) return;
  RefPtr<Texture> gone = std::move(it->second);
  textures_.erase(it);
}

void TextureCache::clear() {
  auto old = std::move(textures_);
  textures_.clear();  // the textures go with `old`, once the cache is consistent
}

size_t TextureCache::count() const { return textures_.size(); }

}  // namespace engine

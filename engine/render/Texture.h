#pragma once
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

struct SDL_Surface;

namespace engine {

// Pixels on the backend. The null backend keeps only the size.
class Texture : public Ref {
 public:
  ~Texture() override;
  int width() const { return width_; }
  int height() const { return height_; }
  // Backend object (SDL_Texture* on the pixel backends, null on the null one).
  void* handle() const { return handle_; }
  const std::string& path() const { return path_; }

  // Made by the backend from an RGBA surface; the surface is not kept.
  Texture(int w, int h, void* handle, std::string path);

 private:
  int width_;
  int height_;
  void* handle_;
  std::string path_;
};

// Loaded images by resolved path; one texture per file.
class TextureCache {
 public:
  static TextureCache& get();
  // Loads a PNG through the file search paths; null if missing or corrupt.
  Texture* load(const std::string& path);
  // Makes a texture from a surface (not cached), autoreleased; null on failure.
  Texture* fromSurface(SDL_Surface* surface, const std::string& label);
  Texture* find(const std::string& path) const;
  void remove(const std::string& path);
  void clear();
  size_t count() const;

 private:
  TextureCache() = default;
  std::unordered_map<std::string, RefPtr<Texture>>::iterator lookup(const std::string& path);
  std::unordered_map<std::string, RefPtr<Texture>> textures_;  // by resolved path
};

}  // namespace engine

#pragma once
// The animation cache: each document is read once, under its resolved file
// name, and shared by every sprite that plays it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/AEAnime.h"

namespace quorvane {

class SpriteAE;

class SpriteManager {
 public:
  SpriteManager() = default;
  ~SpriteManager();
  SpriteManager(const SpriteManager&) = delete;
  SpriteManager& operator=(const SpriteManager&) = delete;

  // Reads and caches the document unless the name is cached already (the
  // first load's values stay). True when the name is cached afterwards.
  bool loadAEAnime(SizeF size, const char* fileName, int countLoop, bool reduce,
                   float duration);
  AEAnime* getAnime(const char* fileName) const;  // null when not cached
  // A new sprite playing the cached document for `duration` seconds (0: the
  // document's own); null when the name is not cached or a part is missing.
  SpriteAE* createSpriteAE(const char* fileName, float duration);
  SpriteAE* createSpriteAE(const char* fileName) { return createSpriteAE(fileName, 0.0f); }

  size_t count() const { return animes_.size(); }
  void clear();
  // Changes whenever a document is added or the cache is cleared, and no two
  // caches share one: what was read from a cache holds while its revision
  // stands.
  unsigned revision() const { return revision_; }

 private:
  std::map<std::string, std::unique_ptr<AEAnime>, std::less<>> animes_;
  static unsigned nextRevision();
  unsigned revision_ = nextRevision();
};

}  // namespace quorvane

/*
 * Keeps each loaded animation document under its file name and lends out raw pointers to it. The
 * map owns the documents, so clear() ends the life of every one.
 */
#include "anim/SpriteManager.h"

#include "anim/SpriteAE.h"

namespace quorvane {

SpriteManager::~SpriteManager() = default;

unsigned SpriteManager::nextRevision() {
  // Static, so the count runs on across managers: if the first took 1, the next starts at 2.
  static unsigned last = 0;
  return ++last;
}

void SpriteManager::clear() {
  animes_.clear();
  revision_ = nextRevision();
}

bool SpriteManager::loadAEAnime(SizeF size, const char* fileName, int countLoop, bool reduce,
                                float duration) {
  if (!fileName) return false;
  if (animes_.find(fileName) != animes_.end()) return true;  // the first load wins
  std::unique_ptr<AEAnime> anime(AEAnime::createAE(size, fileName, countLoop, reduce, duration));
  // A failed read leaves the map and revision as they were, so a later call tries again.
  if (!anime) return false;
  animes_.emplace(fileName, std::move(anime));
  revision_ = nextRevision();
  return true;
}

AEAnime* SpriteManager::getAnime(const char* fileName) const {
  if (!fileName) return nullptr;
  auto found = animes_.find(fileName);
  return found == animes_.end() ? nullptr : found->second.get();
}

SpriteAE* SpriteManager::createSpriteAE(const char* fileName, float duration) {
  AEAnime* anime = getAnime(fileName);
  if (!anime) return nullptr;
  return SpriteAE::createAE(anime, duration > 0.0f ? duration : anime->duration());
}

}  // namespace quorvane

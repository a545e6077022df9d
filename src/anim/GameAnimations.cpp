#include "anim/GameAnimations.h"

#include <functional>

#include "anim/SpriteManager.h"
#include "core/ScreenSolution.h"

namespace quorvane {

namespace {

// The last folder whose whole set was found cached, and the cache's revision
// then: while both stand, every name would be found again.
struct WholeSet {
  unsigned revision = 0;
  std::string folder;
};

size_t loadAll(SpriteManager& cache, WholeSet& last, const std::string& folder,
               const std::function<std::string(const char*)>& resolve) {
  if (last.revision == cache.revision() && last.folder == folder) return kGameAnimationCount;
  size_t cached = 0;
  for (const GameAnimation& a : kGameAnimations) {
    const std::string path = resolve(a.fileName);
    if (cache.loadAEAnime(kGameAnimationStage, path.c_str(), a.countLoop, a.reduce, a.duration)) {
      ++cached;
    }
  }
  if (cached == kGameAnimationCount) last = {cache.revision(), folder};
  return cached;
}

}  // namespace

size_t loadGameAnimations(SpriteManager& cache, const std::string& folder) {
  static WholeSet last;
  return loadAll(cache, last, folder, [&folder](const char* name) { return folder + name; });
}

size_t loadGameAnimations(SpriteManager& cache) {
  // The play screen loads the set with every level: once it is all cached,
  // a repeat costs one comparison.
  static WholeSet last;
  return loadAll(cache, last, ScreenSolution::getImgStd(""), [](const char* name) { return ScreenSolution::getImgStd(name); });
}

}  // namespace quorvane

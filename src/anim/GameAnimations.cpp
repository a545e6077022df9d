#include "anim/GameAnimations.h"

#include <functional>

#include "anim/SpriteManager.h"
#include "core/ScreenSolution.h"

namespace quorvane {

namespace {

size_t loadAll(SpriteManager& cache, const std::function<std::string(const char*)>& resolve) {
  size_t cached = 0;
  for (const GameAnimation& a : kGameAnimations) {
    const std::string path = resolve(a.fileName);
    if (cache.loadAEAnime(kGameAnimationStage, path.c_str(), a.countLoop, a.reduce, a.duration)) {
      ++cached;
    }
  }
  return cached;
}

}  // namespace

size_t loadGameAnimations(SpriteManager& cache, const std::string& folder) {
  return loadAll(cache, [&folder](const char* name) { return folder + name; });
}

size_t loadGameAnimations(SpriteManager& cache) {
  return loadAll(cache, [](const char* name) { return ScreenSolution::getImgStd(name); });
}

}  // namespace quorvane

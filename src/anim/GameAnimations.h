#pragma once
// The animation set of the play screen: file names before the artwork folder
// is prefixed, with the values each document is cached under.
#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"

namespace quorvane {

struct GameAnimation {
  const char* fileName;
  int countLoop;
  bool reduce;
  float duration;
};

inline constexpr engine::Size kGameAnimationStage{180, 180};

inline constexpr GameAnimation kGameAnimations[] = {
    {"f_dung.aep.sprite", 1, true, 0.5f},   {"f_chay.aep.sprite", 1, false, 0.2f},
    {"f_gai.aep.sprite", 3, true, 1.0f},    {"f_nam.aep.sprite", 1, true, 1.0f},
    {"f_ngoi.aep.sprite", 1, true, 1.0f},   {"d_dung.aep.sprite", 1, true, 0.5f},
    {"d_chay.aep.sprite", 1, false, 0.3f},  {"d_di.aep.sprite", 1, false, 0.05f},
    {"d_an.aep.sprite", 2, true, 1.0f},     {"d_nam.aep.sprite", 2, true, 2.0f},
    {"r_dung.aep.sprite", 1, true, 0.5f},   {"r_chay.aep.sprite", 1, false, 0.2f},
    {"r_di.aep.sprite", 1, false, 0.2f},    {"r_nam.aep.sprite", 2, true, 2.0f},
    {"w_dung.aep.sprite", 1, true, 0.5f},   {"w_chay.aep.sprite", 1, false, 0.15f},
    {"w_di.aep.sprite", 1, false, 0.5f},    {"w_hu.aep.sprite", 1, false, 3.0f},
    {"w_wc.aep.sprite", 1, false, 3.0f},    {"b_dung.aep.sprite", 1, true, 0.5f},
    {"b_di.aep.sprite", 1, false, 0.3f},    {"b_bo.aep.sprite", 1, false, 0.5f},
    {"b_ngu.aep.sprite", 3, false, 3.0f},   {"b_ngoi.aep.sprite", 2, true, 2.0f},
    {"h_dung.aep.sprite", 1, true, 0.5f},   {"h_chay.aep.sprite", 1, false, 0.2f},
    {"h_di.aep.sprite", 1, false, 0.2f},    {"h_ban.aep.sprite", 1, false, 0.5f},
    {"h_gai.aep.sprite", 1, false, 2.0f},   {"smoke.aep.sprite", 6, false, 1.0f},
    {"flies.aep.sprite", 0, false, 0.3f},
};

inline constexpr size_t kGameAnimationCount = sizeof(kGameAnimations) / sizeof(kGameAnimations[0]);

class SpriteManager;

// Caches the whole set from one artwork folder ("480x800/"); answers how
// many of the names are cached afterwards.
size_t loadGameAnimations(SpriteManager& cache, const std::string& folder);
// The same from the artwork folder the screen picked.
size_t loadGameAnimations(SpriteManager& cache);

}  // namespace quorvane

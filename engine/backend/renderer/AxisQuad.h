#pragma once
// A textured quad that is an axis-aligned rectangle on screen showing an
// axis-aligned texture rectangle, described as one turned and/or mirrored
// copy. SDL's software renderer copies such rectangles exactly, while its
// triangle path loses a texel across every span; and its own rectangle
// shortcut ignores mirroring and turning. The software backends draw these
// quads as copies instead.
#include <SDL.h>

namespace engine {

struct AxisQuad {
  SDL_Rect source{};    // texels
  SDL_FRect target{};   // before turning, centred where the quad lies
  int quarterTurns = 0; // clockwise on screen, 0-3
  bool mirrored = false;  // left-right, before turning
  SDL_Color color{};

  bool straight() const { return quarterTurns == 0 && !mirrored; }
  double angle() const { return 90.0 * quarterTurns; }
};

// `corners` are bl, br, tl, tr in SDL space (y down). False when the quad is
// not such a rectangle, its corners differ in colour or it shows no texels.
bool readAxisQuad(const SDL_Vertex corners[4], int textureWidth, int textureHeight, AxisQuad& out);

}  // namespace engine

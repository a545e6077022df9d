/*
 * Recognises quads that can be drawn as one turned or mirrored rectangle copy. It first rejects
 * mixed colours, slanted shapes and skewed texture mapping, then turns the directions in which u
 * and v grow into a turn and a mirror, and last derives the texel source and the unturned target.
 * The turn and mirror are written before the final check, so the output counts only when the
 * result is true.
 */
#include "engine/backend/renderer/AxisQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ScreenAxis.h"

namespace engine {

namespace {

using screen_axis::Dir;
using screen_axis::sign;
using screen_axis::turnClockwise;

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Screen direction of an edge that runs along one axis; {0,0} otherwise.
Dir edgeDir(const SDL_FPoint& from, const SDL_FPoint& to) {
  float dx = to.x - from.x, dy = to.y - from.y;
  if (dx != 0 && dy == 0) return {sign(dx), 0};
  if (dy != 0 && dx == 0) return {0, sign(dy)};
  return {};
}

}  // namespace

bool readAxisQuad(const SDL_Vertex corners[4], int textureWidth, int textureHeight,
                  AxisQuad& out) {
  const SDL_Vertex &bl = corners[0], &br = corners[1], &tl = corners[2], &tr = corners[3];
  if (!sameColor(bl.color, br.color) || !sameColor(bl.color, tl.color) ||
      !sameColor(bl.color, tr.color))
    return false;

  // A rectangle: the fourth corner closes the parallelogram of two axis edges.
  Dir across = edgeDir(bl.position, br.position);
  Dir up = edgeDir(bl.position, tl.position);
  // Slanted or zero-length edges give {0,0} and fail here, as do two edges along the same axis.
  if (across == Dir{} || up == Dir{} || (across.x != 0) == (up.x != 0)) return false;
  // Compare the two side edges rather than summing corners: for a true
  // rectangle both subtract identical values, so float rounding cannot differ.
  if (tr.position.x - br.position.x != tl.position.x - bl.position.x ||
      tr.position.y - br.position.y != tl.position.y - bl.position.y)
    return false;

  // The texture rectangle: u and v each change along exactly one edge.
  const SDL_FPoint du{br.tex_coord.x - bl.tex_coord.x, br.tex_coord.y - bl.tex_coord.y};
  const SDL_FPoint dv{tl.tex_coord.x - bl.tex_coord.x, tl.tex_coord.y - bl.tex_coord.y};
  const float eps = 1e-6f;
  auto near = [eps](float a, float b) { return std::fabs(a - b) <= eps; };
  if (!near(tr.tex_coord.x, br.tex_coord.x + dv.x) || !near(tr.tex_coord.y, br.tex_coord.y + dv.y))
    return false;
  Dir uDir, vDir;  // screen directions in which u and v grow
  if (near(du.y, 0) && near(dv.x, 0) && !near(du.x, 0) && !near(dv.y, 0)) {
    // An edge along which u falls is reversed: across {1,0} with du.x = -0.5 gives uDir {-1,0}.
    uDir = {across.x * sign(du.x), across.y * sign(du.x)};
    vDir = {up.x * sign(dv.y), up.y * sign(dv.y)};
  } else if (near(du.x, 0) && near(dv.y, 0) && !near(du.y, 0) && !near(dv.x, 0)) {
    // Here u runs along the side edge and v along the bottom one, which is how an odd quarter turn
    // shows up.
    uDir = {up.x * sign(dv.x), up.y * sign(dv.x)};
    vDir = {across.x * sign(du.y), across.y * sign(du.y)};
  } else {
    return false;
  }

  // Tries the eight turn and mirror pairs. An upside-down flip, u right and v up, is found as
  // mirrored with two turns.
  bool found = false;
  for (int turns = 0; turns < 4 && !found; ++turns) {
    for (bool mirror : {false, true}) {
      if (turnClockwise({mirror ? -1 : 1, 0}, turns) == uDir &&
          turnClockwise({0, 1}, turns) == vDir) {
        out.quarterTurns = turns;
        out.mirrored = mirror;
        found = true;
        break;
      }
    }
  }
  if (!found) return false;

  float u0 = std::min({bl.tex_coord.x, br.tex_coord.x, tl.tex_coord.x});
  float u1 = std::max({bl.tex_coord.x, br.tex_coord.x, tl.tex_coord.x});
  float v0 = std::min({bl.tex_coord.y, br.tex_coord.y, tl.tex_coord.y});
  float v1 = std::max({bl.tex_coord.y, br.tex_coord.y, tl.tex_coord.y});
  // Both edges are rounded before subtracting, so quads sharing a texture edge agree on its texel.
  // With width 64, u from 0.25 to 0.5 gives x 16 and width 16.
  int sx = int(std::lround(u0 * textureWidth)), sy = int(std::lround(v0 * textureHeight));
  out.source = {sx, sy, int(std::lround(u1 * textureWidth)) - sx,
                int(std::lround(v1 * textureHeight)) - sy};
  if (out.source.w <= 0 || out.source.h <= 0) return false;

  float x0 = std::min(bl.position.x, tr.position.x), x1 = std::max(bl.position.x, tr.position.x);
  float y0 = std::min(bl.position.y, tr.position.y), y1 = std::max(bl.position.y, tr.position.y);
  float w = x1 - x0, h = y1 - y0;
  // The target is the shape before turning, about the same centre. A quad covering 20 by 10 at the
  // origin with one turn becomes {5, -5, 10, 20}, still centred on (10, 5).
  if (out.quarterTurns % 2 == 1) std::swap(w, h);
  out.target = {(x0 + x1 - w) * 0.5f, (y0 + y1 - h) * 0.5f, w, h};
  out.color = bl.color;
  return true;
}

}  // namespace engine

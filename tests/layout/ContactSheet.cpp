/*
 * Gathers screenshots into one sheet and writes it as a PNG. Each picture is reduced on arrival to
 * a cell of fixed size, so the sheet holds only small copies and never the full shots. The page is
 * laid out anew from those cells whenever it is asked for, and saving passes it on to the PNG
 * writer. Pictures are rows of four bytes per pixel without padding, which the offset sums and row
 * copies rely on.
 */
#include "layout/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace layoutcheck {

using testsupport::Picture;

// A shot that cannot be read returns false and adds no cell.
bool ContactSheet::add(const std::string& shot) {
  Picture full;
  return testsupport::readPicture(shot, full) && add(full);
}

bool ContactSheet::add(const Picture& full) {
  // An empty picture has to stop here, as shrink divides by both sides.
  if (full.width <= 0 || full.height <= 0) return false;
  cells_.push_back(shrink(full));
  return true;
}

// Box filter down to the cell, keeping the window's shape. Every sheet of
// every size and language goes through here, so it walks the rows with
// plain pointers: in a debug build that is most of the picture's cost.
Picture ContactSheet::shrink(const Picture& full) const {
  Picture cell;
  cell.width = w_;
  cell.height = h_;
  // What the picture does not cover keeps the value 40. An 800 x 480 shot in a 200 x 150 cell has
  // scale 0.25 and fills 200 x 120, leaving 30 rows below it.
  cell.rgba.assign(static_cast<size_t>(4 * w_ * h_), 40);
  const double scale = std::min(static_cast<double>(w_) / full.width, static_cast<double>(h_) / full.height);
  const int cw = static_cast<int>(full.width * scale), ch = static_cast<int>(full.height * scale);
  std::vector<int> xFrom(static_cast<size_t>(cw)), xTo(static_cast<size_t>(cw));
  for (int x = 0; x < cw; ++x) {
    // Source columns for x, end excluded: at scale 0.25, x = 3 covers 12 to 15. The max keeps at
    // least one column when a small picture is enlarged.
    const int x0 = static_cast<int>(x / scale), x1 = std::max(x0 + 1, static_cast<int>((x + 1) / scale));
    xFrom[static_cast<size_t>(x)] = x0;
    xTo[static_cast<size_t>(x)] = std::min(x1, full.width);
  }
  std::vector<unsigned> sums(static_cast<size_t>(4 * cw));
  for (int y = 0; y < ch; ++y) {
    const int y0 = static_cast<int>(y / scale), y1 = std::max(y0 + 1, static_cast<int>((y + 1) / scale));
    const int rows = std::max(0, std::min(y1, full.height) - y0);
    std::fill(sums.begin(), sums.end(), 0u);
    for (int sy = y0; sy < y0 + rows; ++sy) {
      const uint8_t* row = full.rgba.data() + static_cast<size_t>(4 * sy * full.width);
      unsigned* sum = sums.data();
      for (int x = 0; x < cw; ++x, sum += 4)
        for (const uint8_t* p = row + 4 * xFrom[static_cast<size_t>(x)]; p < row + 4 * xTo[static_cast<size_t>(x)]; p += 4) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          sum[3] += p[3];
        }
    }
    uint8_t* out = cell.rgba.data() + static_cast<size_t>(4 * y * w_);
    for (int x = 0; x < cw; ++x, out += 4) {
      // The number of source pixels summed. The check for 0 below avoids a division by zero.
      const unsigned n = static_cast<unsigned>(rows * std::max(0, xTo[static_cast<size_t>(x)] - xFrom[static_cast<size_t>(x)]));
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(n ? sums[static_cast<size_t>(4 * x + c)] / n : 0);
      out[3] = 255;
    }
  }
  return cell;
}

Picture ContactSheet::page() const {
  const int n = static_cast<int>(cells_.size());
  const int cols = std::max(1, std::min(cols_, n));
  // Rounds up: 5 cells in 3 columns need (5 + 2) / 3 = 2 rows. With no cells, cols is held at 1
  // and rows is 0, which leaves a blank strip.
  const int rows = (n + cols - 1) / cols;
  const int gap = 4;
  Picture out;
  out.width = cols * (w_ + gap) + gap;
  out.height = std::max(1, rows * (h_ + gap) + gap);
  out.rgba.assign(static_cast<size_t>(4 * out.width * out.height), 255);
  for (int i = 0; i < n; ++i) {
    const int ox = gap + (i % cols) * (w_ + gap), oy = gap + (i / cols) * (h_ + gap);
    for (int y = 0; y < h_; ++y)
      std::memcpy(&out.rgba[static_cast<size_t>(4 * ((oy + y) * out.width + ox))],
                  &cells_[static_cast<size_t>(i)].rgba[static_cast<size_t>(4 * y * w_)], static_cast<size_t>(4 * w_));
  }
  return out;
}

bool ContactSheet::save(const std::string& path) const { return writePicture(page(), path); }

bool writePicture(const Picture& picture, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  // Copied row by row because the surface's pitch may be wider than the pixels.
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                &picture.rgba[static_cast<size_t>(4 * y * picture.width)], static_cast<size_t>(4 * picture.width));
  // The result is kept so that the surface is freed on failure too.
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace layoutcheck

#include "layout/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace layoutcheck {

using testsupport::Picture;

bool ContactSheet::add(const std::string& shot) {
  Picture full;
  if (!testsupport::readPicture(shot, full) || full.width <= 0 || full.height <= 0) return false;
  // Box filter down to the cell, keeping the window's shape.
  Picture cell;
  cell.width = w_;
  cell.height = h_;
  cell.rgba.assign(static_cast<size_t>(4 * w_ * h_), 40);
  const double scale = std::min(static_cast<double>(w_) / full.width, static_cast<double>(h_) / full.height);
  const int cw = static_cast<int>(full.width * scale), ch = static_cast<int>(full.height * scale);
  for (int y = 0; y < ch; ++y) {
    const int y0 = static_cast<int>(y / scale), y1 = std::max(y0 + 1, static_cast<int>((y + 1) / scale));
    for (int x = 0; x < cw; ++x) {
      const int x0 = static_cast<int>(x / scale), x1 = std::max(x0 + 1, static_cast<int>((x + 1) / scale));
      int sum[4] = {0, 0, 0, 0}, n = 0;
      for (int sy = y0; sy < y1 && sy < full.height; ++sy)
        for (int sx = x0; sx < x1 && sx < full.width; ++sx, ++n)
          for (int c = 0; c < 4; ++c) sum[c] += full.rgba[static_cast<size_t>(4 * (sy * full.width + sx) + c)];
      uint8_t* out = &cell.rgba[static_cast<size_t>(4 * (y * w_ + x))];
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(n ? sum[c] / n : 0);
      out[3] = 255;
    }
  }
  cells_.push_back(std::move(cell));
  return true;
}

Picture ContactSheet::page() const {
  const int n = static_cast<int>(cells_.size());
  const int cols = std::max(1, std::min(cols_, n));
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
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                &picture.rgba[static_cast<size_t>(4 * y * picture.width)], static_cast<size_t>(4 * picture.width));
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace layoutcheck

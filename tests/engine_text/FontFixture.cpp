/*
 * Makes small bitmap fonts for the text tests: the font description, a plain white page image and
 * the folder that holds them. writeFont() ties these together by saving the output of fntText()
 * next to a page from writePng(). A TempFolder is the sole search root while it lives, so tests
 * load the files by paths relative to it.
 */
#include "FontFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <sstream>

#include "engine/services/FileSystem.h"

namespace fontfixture {

std::string fntText(const std::string& pageFile, const std::vector<GlyphSpec>& glyphs,
                    const std::string& extra) {
  std::ostringstream out;
  out << "info face=\"Test Sans\" size=20 bold=0 italic=0 charset=\"\" unicode=1 "
         "stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
  out << "common lineHeight=20 base=16 scaleW=128 scaleH=128 pages=1 packed=0\n";
  out << "page id=0 file=\"" << pageFile << "\"\n";
  out << "chars count=" << glyphs.size() << "\n";
  // Glyphs sit in cells of 9 by 17 pixels. The 14th starts at x=117, and the next x of 126 leaves
  // no room for 9 more within 128, so a new row begins. Seven rows fit the page height, which
  // makes 98 glyphs the limit.
  int x = 0, y = 0;
  for (const GlyphSpec& g : glyphs) {
    out << "char id=" << static_cast<unsigned>(g.id) << " x=" << x << " y=" << y
        << " width=" << g.width << " height=" << g.height << " xoffset=1 yoffset=2"
        << " xadvance=" << g.advance << " page=0 chnl=15\n";
    x += 9;
    if (x + 9 > 128) {
      x = 0;
      y += 17;
    }
  }
  // Goes after the char lines, where kerning lines, for instance, belong.
  out << extra;
  return out.str();
}

std::vector<GlyphSpec> defaultGlyphs(bool withQuestionMark) {
  std::vector<GlyphSpec> glyphs;
  for (char32_t c = U'a'; c <= U'z'; ++c) glyphs.push_back({c});
  for (char32_t c = U'A'; c <= U'Z'; ++c) glyphs.push_back({c});
  glyphs.push_back({U' ', 10, 0, 0});
  if (withQuestionMark) glyphs.push_back({U'?'});
  glyphs.push_back({U'\u00e9'});
  glyphs.push_back({U'\u4f60'});
  glyphs.push_back({U'\u597d'});
  return glyphs;
}

TempFolder::TempFolder() { engine::FileSystem::get().setSearchRoots({path()}); }

// Leaves the search roots empty; those set before the folder was made do not come back.
TempFolder::~TempFolder() { engine::FileSystem::get().setSearchRoots({}); }

bool TempFolder::writePng(const std::string& name, int w, int h) const {
  const std::filesystem::path full = dir_.file(name);
  // Saving a PNG does not create folders, so a name like "fonts/test_0.png" needs its parent made
  // first.
  std::filesystem::create_directories(full.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  const bool ok = IMG_SavePNG(s, full.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

std::string TempFolder::writeFont(const std::string& name, const std::vector<GlyphSpec>& glyphs,
                                  const std::string& extra) const {
  // "fonts/test" gives the page "test_0.png", saved as "fonts/test_0.png" but named in the font
  // without its folder.
  const std::string base = std::filesystem::path(name).filename().string();
  const std::string folder = std::filesystem::path(name).parent_path().string();
  const std::string page = base + "_0.png";
  writePng(folder.empty() ? page : folder + "/" + page, 128, 128);
  write(name + ".fnt", fntText(page, glyphs, extra));
  return name + ".fnt";
}

}  // namespace fontfixture

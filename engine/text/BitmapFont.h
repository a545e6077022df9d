#pragma once
// Bitmap fonts in the AngelCode BMFont text format, with their PNG pages.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Texture;

struct BitmapGlyph {
  int x = 0, y = 0;           // texture pixels, top-left origin
  int width = 0, height = 0;
  int xoffset = 0, yoffset = 0;  // from the pen and the line's top, y down
  int xadvance = 0;
  int page = 0;
};

// What a .fnt file says, without any texture.
struct BitmapFontData {
  std::string face;
  int size = 0;  // the size the font was drawn at (positive)
  int lineHeight = 0;
  int base = 0;
  int scaleW = 0, scaleH = 0;
  std::vector<std::string> pages;  // page file names as written, by id
  std::unordered_map<char32_t, BitmapGlyph> glyphs;
  std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

  const BitmapGlyph* glyph(char32_t cp) const;
  int kerning(char32_t first, char32_t second) const;
};

// Parses the text format; false (out unspecified) when a required part is
// missing or a number is malformed.
bool parseBitmapFont(std::string_view text, BitmapFontData& out);

class BitmapFont : public Ref {
 public:
  // Reads the .fnt through the file search paths and checks that every page
  // (relative to the .fnt's folder) loads. Autoreleased; null on failure.
  static BitmapFont* createFromFile(const std::string& path);
  // A font whose pages are already textures (made at run time); one texture
  // per page. Autoreleased; null when the counts differ or one is null.
  static BitmapFont* createWithTextures(BitmapFontData data, const std::vector<Texture*>& pages);
  ~BitmapFont() override;

  const BitmapFontData& data() const { return data_; }
  const std::string& path() const { return path_; }
  size_t pageCount() const { return data_.pages.size(); }
  // The page's texture, through the texture cache for fonts read from files.
  Texture* page(size_t index) const;

 private:
  BitmapFont() = default;
  BitmapFontData data_;
  std::string path_;
  std::vector<std::string> pagePaths_;  // search-path-relative
  std::vector<RefPtr<Texture>> ownPages_;  // only for run-time fonts
};

// Fonts read from files, by path.
class BitmapFontCache {
 public:
  static BitmapFontCache& get();
  // The cached font, or a newly read one; null when missing or corrupt.
  BitmapFont* load(const std::string& path);
  BitmapFont* find(const std::string& path) const;
  void remove(const std::string& path);
  void clear();
  size_t count() const { return fonts_.size(); }

 private:
  std::map<std::string, RefPtr<BitmapFont>> fonts_;
};

}  // namespace engine

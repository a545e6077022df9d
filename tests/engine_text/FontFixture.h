#pragma once
// Writes small bitmap fonts into a temporary folder that becomes the only
// file search root, so tests read them the way the game reads its fonts.
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fontfixture {

struct GlyphSpec {
  char32_t id;
  int advance = 10;
  int width = 8;
  int height = 16;
};

// Plain fixed-width font: lineHeight 20, info size 20, advance 10 for every
// listed character; one 128x128 page "<name>_0.png".
std::string fntText(const std::string& pageFile, const std::vector<GlyphSpec>& glyphs,
                    const std::string& extra = "");

// The glyphs of the default test font: a-z, A-Z, space, '?', 'é', '你', '好'.
std::vector<GlyphSpec> defaultGlyphs(bool withQuestionMark = true);

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return dir_.path(); }
  void write(const std::string& name, const std::string& bytes) const { dir_.write(name, bytes); }
  // A small opaque PNG of the given size.
  bool writePng(const std::string& name, int w, int h) const;
  // Writes "<name>.fnt" and its page; returns the .fnt's relative path.
  std::string writeFont(const std::string& name, const std::vector<GlyphSpec>& glyphs,
                        const std::string& extra = "") const;

 private:
  testsupport::TempDir dir_{"kestrune-text"};
};

}  // namespace fontfixture

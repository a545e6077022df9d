// Bitmap fonts, and the label layout over what they say: wrapping,
// alignment, kerning. The input's tail after a NUL is the label's text.
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/Texture.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzzsupport::text(data, size);
  const size_t cut = input.find('\0');
  const std::string fnt = input.substr(0, cut);
  const std::string sample = cut == std::string::npos ? "Fox 123 ?! \xE7\x8B\x90\xE7\x8B\xB8 w\xC3\xA9" : input.substr(cut + 1);
  engine::BitmapFontData parsed;
  if (!engine::parseBitmapFont(fnt, parsed)) return 0;
  std::vector<engine::Texture*> pages;
  for (size_t i = 0; i < parsed.pages.size(); ++i) {
    pages.push_back(engine::makeRef<engine::Texture>(256, 256, nullptr, "fuzz"));
  }
  if (engine::BitmapFont* font = engine::BitmapFont::createWithTextures(parsed, pages)) {
    // Unwrapped, wrapped at every glyph, and wrapped at a line's width.
    const std::pair<float, engine::TextAlign> layouts[] = {{0.0f, engine::TextAlign::Left},
                                                          {1.0f, engine::TextAlign::Center},
                                                          {120.0f, engine::TextAlign::Right}};
    for (const auto& [width, align] : layouts) {
      if (engine::Label* label = engine::Label::createWithFont(font, sample, width, align))
        label->setString(sample + "\n" + sample.substr(0, 16));
    }
  }
  fuzzsupport::endRun();
  return 0;
}

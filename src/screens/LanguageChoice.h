#pragma once
// The languages on offer, by button tag, shared by the language dialog and
// the first-launch language screen, and the grid of buttons both show.
#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/input/Menu.h"

struct LanguageChoice {
  int tag;
  const char* code;
};

// In the grid's order.
inline constexpr LanguageChoice kLanguageChoices[] = {
    {82, "en"}, {88, "vi"}, {81, "cn"}, {87, "es"}, {86, "pt"}, {85, "it"}, {83, "fi"}, {84, "id"},
};

inline constexpr int kEnglishTag = 82;

// The code behind a language tag, or null for any other tag.
inline const char* languageCodeFor(int tag) {
  for (const LanguageChoice& c : kLanguageChoices)
    if (c.tag == tag) return c.code;
  return nullptr;
}

// The language's name in itself ("language_name" of its own file), so every
// player finds theirs; the code when the file has none.
std::string languageName(const char* code);

// One button per language, in rows of two (one where two do not fit),
// added to `menu` and centred in `area` (menu space); the current language's
// button is marked. Everything shrinks together when the grid would not fit.
// Returns the grid's rectangle.
engine::Rect addLanguageGrid(engine::Menu* menu, engine::Rect area, const engine::MenuItem::Callback& pressed);

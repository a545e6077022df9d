#pragma once
// The languages on offer, by button tag, shared by the language dialog and
// the first-launch language screen.
#include <cstddef>

struct LanguageChoice {
  int tag;
  const char* code;
  const char* frame;  // null: handled, but no button
};

inline constexpr LanguageChoice kLanguageChoices[] = {
    {81, "cn", nullptr}, {82, "en", "lang_english.psd"}, {83, "fi", nullptr},
    {84, "id", nullptr}, {85, "it", nullptr},           {86, "pt", nullptr},
    {87, "es", nullptr}, {88, "vi", "lang_vietnamese.psd"},
};

inline constexpr int kEnglishTag = 82;
inline constexpr int kVietnameseTag = 88;

// The code behind a language tag, or null for any other tag.
inline const char* languageCodeFor(int tag) {
  for (const LanguageChoice& c : kLanguageChoices)
    if (c.tag == tag) return c.code;
  return nullptr;
}

inline const char* languageFrameFor(int tag) {
  for (const LanguageChoice& c : kLanguageChoices)
    if (c.tag == tag) return c.frame;
  return nullptr;
}

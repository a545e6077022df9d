#pragma once
// Line breaking shared by the bitmap-font and TrueType labels.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Horizontal alignment of each line inside the label's width.
enum class TextAlign { Left = 0, Center = 1, Right = 2 };

// Advance of `cp` when it follows `prev` (0 at the start of a line),
// kerning included.
using AdvanceFn = std::function<float(char32_t prev, char32_t cp)>;

// Han, kana, hangul and full-width forms: lines may break between them.
bool isBreakAnywhere(char32_t cp);

// Width of one line: the sum of its advances.
float measureLine(const std::u32string& line, const AdvanceFn& advance);

// Splits at "\n", then, when maxWidth > 0, wraps each paragraph: breaks at
// spaces (dropping them), between CJK characters, and inside a word that is
// wider than the line on its own. Every line holds at least one character.
std::vector<std::u32string> wrapLines(const std::u32string& text, float maxWidth,
                                      const AdvanceFn& advance);

// Offset of a line of `lineWidth` inside `boxWidth`.
float alignOffset(TextAlign align, float boxWidth, float lineWidth);

}  // namespace engine

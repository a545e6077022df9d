/*
 * Builds the grid of language buttons. addLanguageGrid reads all the names first, because
 * buttonSize needs the longest one to give the buttons a common size, then chooses the columns,
 * one scale for the whole grid and a cell per button. languageName loads a language's file into a
 * local LanguageManager rather than into AppCore::Language. A press goes to the caller's callback,
 * which can get the language back from the button's tag through languageCodeFor.
 */
#include "screens/LanguageChoice.h"

#include <algorithm>
#include <vector>

#include "core/AppCore.h"
#include "core/LanguageManager.h"
#include "core/ScreenSolution.h"
#include "engine/scene/Sprite.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/ViewUtility.h"

using quorvane::ScreenSolution;

std::string languageName(const char* code) {
  // Read through the same bounded loader as the current language.
  quorvane::LanguageManager file;
  const std::string name = file.load(code) ? file.getItem("language_name") : std::string();
  return name.empty() ? code : name;
}

namespace {

constexpr size_t kChoices = sizeof(kLanguageChoices) / sizeof(kLanguageChoices[0]);
constexpr float kTextScale = 0.8f;

// The button's face: the language's name on a stretched frame; the current
// one on the grey band with a dot before its name.
engine::Node* face(const std::string& text, engine::Size size, bool current) {
  // Caps in the images' own pixels: half the grey band's height, the orange frame's round end.
  const int cap = current ? 25 : static_cast<int>(ScreenSolution::getWidthD2S(40));
  engine::Sprite* band = current ? ViewUtility::viewLoopH("bg_cgray.psd", size, cap, cap)
                                 : ViewUtility::viewScaleH("btn_bg_rect.psd", size, cap, cap);
  LabelBmEx* name = LabelBmEx::createText(text.c_str());
  engine::Sprite* box = engine::Sprite::create();
  if (!band || !name || !box) return nullptr;
  box->setContentSize(size);
  box->add(band);
  name->setScale(kTextScale * ScreenSolution::getScaleFitByStd());
  ui::place(name, ui::Anchor::Centre, size);
  box->add(name);
  if (current) {
    if (engine::Sprite* dot = engine::Sprite::createWithFrameName("dot.psd")) {
      dot->setScale(ScreenSolution::getScaleFitByStd());
      ui::place(dot, ui::Anchor::Left, size, size.height * 0.35f);
      box->add(dot);
    }
  }
  return box;
}

// Wide enough for the longest name with room for the dot on both sides.
engine::Size buttonSize(const std::vector<std::string>& names) {
  const float fit = ScreenSolution::getScaleFitByStd();
  float widest = 0;
  for (const std::string& n : names) {
    // The probe serves for its width alone, scaled just as face scales the real label; the two
    // scales have to stay equal or names will not fit.
    if (LabelBmEx* probe = LabelBmEx::createText(n.c_str()))
      widest = std::max(widest, probe->contentSize().width * kTextScale * fit);
  }
  const float h = ScreenSolution::getHeightByDesign(56);
  // The name is centred, so the extra 2.4 heights leave 1.2 at each end for the caps and the dot.
  return {std::max(ScreenSolution::getHeightByDesign(220), widest + 2.4f * h), h};
}

}  // namespace

engine::Rect addLanguageGrid(engine::Menu* menu, engine::Rect area, const engine::MenuItem::Callback& pressed) {
  if (!menu) return {};
  const std::string current = quorvane::AppCore::Language.langCode();
  std::vector<std::string> names;
  // Same order as kLanguageChoices, since the loop below pairs the two by index.
  for (const LanguageChoice& c : kLanguageChoices) names.push_back(languageName(c.code));
  const engine::Size button = buttonSize(names);
  const float gap = ScreenSolution::sysPadding * 1.5f;
  // Tested at full size: buttons 220 wide with a gap of 15 need an area of at least 455 for two
  // columns.
  const int columns = area.size.width >= 2 * button.width + gap ? 2 : 1;
  // Rounds up: 8 choices make (8 + 2 - 1) / 2 = 4 rows in two columns, or 8 rows in one.
  const int rows = static_cast<int>((kChoices + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
  const float gridW = static_cast<float>(columns) * button.width + static_cast<float>(columns - 1) * gap;
  const float gridH = static_cast<float>(rows) * button.height + static_cast<float>(rows - 1) * gap;
  // The cap of 1 keeps a roomy area from enlarging the grid.
  const float s = std::min({1.0f, area.size.width / gridW, area.size.height / gridH});
  const engine::Rect grid{{area.midX() - gridW * s / 2, area.midY() - gridH * s / 2}, {gridW * s, gridH * s}};
  for (size_t i = 0; i < kChoices; ++i) {
    const LanguageChoice& c = kLanguageChoices[i];
    engine::Node* look = face(names[i], button, c.code == current);
    Button* b = look ? Button::create(look, nullptr, pressed) : nullptr;
    // A failed button leaves its cell empty, as cells are computed from i and not from a running
    // count.
    if (!b) continue;
    b->setScale(s);
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    // Row 0 is the top one: its bottom edge lies one scaled height below maxY, that of row 1 two
    // heights and a gap.
    const engine::Rect cell{{grid.minX() + static_cast<float>(col) * (button.width + gap) * s,
                             grid.maxY() - (static_cast<float>(row + 1) * button.height + static_cast<float>(row) * gap) * s},
                            {button.width * s, button.height * s}};
    ui::place(b, ui::Anchor::Centre, cell);
    menu->addItem(b, 0, c.tag);
  }
  return grid;
}

/*
 * Makes bitmap-font labels from plain text, numbers or language keys. Keys and numbers are turned
 * into text first and then handed to createText, so they share initText, which picks the font of
 * the language current at that moment. Width and alignment are set afterwards, and only on a label
 * that was made.
 */
#include "ui/LabelBmEx.h"

#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;

namespace {

// A null key gives an empty text without a lookup.
std::string keyText(const char* key) { return key ? AppCore::Language.getItem(key) : std::string(); }

}  // namespace

bool LabelBmEx::initText(const char* text) {
  // The text first: without a font it is only stored, so the glyphs are laid
  // out once, when the font arrives.
  setString(text ? text : "");
  const std::string font = ScreenSolution::getImgStd(AppCore::Language.langBitmapFont());
  // The font decides the result: if it fails to load, init fails too.
  return setFontFile(font);
}

bool LabelBmEx::init(const char* text) { return init() && initText(text); }

LabelBmEx* LabelBmEx::createText(const char* text) { return engine::makeNode<LabelBmEx>(text); }

LabelBmEx* LabelBmEx::createText(const char* text, float width) {
  LabelBmEx* label = createText(text);
  if (label) label->setWidth(width);
  return label;
}

LabelBmEx* LabelBmEx::createText(const char* text, float width, Align align) {
  LabelBmEx* label = createText(text, width);
  if (label) label->setAlignment(align);
  return label;
}

LabelBmEx* LabelBmEx::createText(int value) {
  // The temporary string lives until the whole call ends, so the pointer stays valid while the
  // label is built.
  return createText(quorvane::Utility::toString(value).c_str());
}

LabelBmEx* LabelBmEx::createText(float value) {
  return createText(quorvane::Utility::toString(value).c_str());
}

LabelBmEx* LabelBmEx::createKey(const char* key) { return createText(keyText(key).c_str()); }

LabelBmEx* LabelBmEx::createKey(const char* key, float width) {
  return createText(keyText(key).c_str(), width);
}

LabelBmEx* LabelBmEx::createKey(const char* key, float width, Align align) {
  return createText(keyText(key).c_str(), width, align);
}

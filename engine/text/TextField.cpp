/*
 * Edits one line of UTF-8 text and shows either it or the placeholder through the inherited label.
 * Typed input and setString() both pass through insertText(), which filters and limits them;
 * refresh() then hands the visible string to show(). The director's text target decides which
 * field has the keyboard, so a field gives it up on leaving the scene or being destroyed.
 */
#include "engine/text/TextField.h"

#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/text/Utf8.h"

namespace engine {

TextField* TextField::create(const std::string& placeholder, const std::string& fontPath,
                             float fontSize) {
  return makeNode<TextField>(placeholder, fontPath, fontSize);
}

bool TextField::init(const std::string& placeholder, const std::string& fontPath, float fontSize) {
  placeholder_ = placeholder;
  if (!initWithFont(fontPath, fontSize)) return false;
  refresh();
  return true;
}

// The director holds a plain pointer to its text target, and the keyboard
// should not stay open for a field that is gone.
TextField::~TextField() { detachKeyboard(); }

void TextField::refresh() { show(text_.empty() ? placeholder_ : text_); }

void TextField::setString(const std::string& text) {
  text_.clear();
  insertText(text);
  // insertText() refreshes only when it changed something, so this call brings the placeholder
  // back when no character was kept.
  refresh();
}

void TextField::setPlaceholder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void TextField::setMaxLength(size_t chars) {
  maxLength_ = chars;
  if (maxLength_ == 0) return;
  bool cut = false;
  while (utf8Length(text_) > maxLength_) cut = popLastUtf8Char(text_);
  if (cut) refresh();
}

void TextField::attachKeyboard() {
  Director& director = Director::get();
  director.setTextTarget(this);
  if (Backend* backend = director.backend()) backend->startTextInput();
}

void TextField::detachKeyboard() {
  Director& director = Director::get();
  // Another field may be the target by now, and stopping text input here would cut it off.
  if (director.textTarget() != this) return;
  director.setTextTarget(nullptr);
  if (Backend* backend = director.backend()) backend->stopTextInput();
}

bool TextField::keyboardAttached() const { return Director::get().textTarget() == this; }

void TextField::insertText(const std::string& text) {
  if (text == "\b") {
    deleteBackward();
    return;
  }
  size_t length = utf8Length(text_);
  bool changed = false;
  for (char32_t cp : decodeUtf8(text)) {
    if (cp == U'\b') {
      changed = popLastUtf8Char(text_) || changed;
      if (length > 0) --length;
      continue;
    }
    if (cp < 0x20 || cp == 0x7F) continue;  // one line: no control characters
    // With a limit of 3 and "ab" held, typing "cde" keeps "abc" and ends there.
    if (maxLength_ > 0 && length >= maxLength_) break;
    appendUtf8(text_, cp);
    ++length;
    changed = true;
  }
  if (changed) refresh();
}

void TextField::deleteBackward() {
  if (popLastUtf8Char(text_)) refresh();
}

void TextField::onExit() {
  detachKeyboard();
  TtfLabel::onExit();
}

// Chosen at draw time, so a new placeholder colour needs no re-render.
Color3 TextField::drawColor() const { return text_.empty() ? placeholderColor_ : color(); }

}  // namespace engine

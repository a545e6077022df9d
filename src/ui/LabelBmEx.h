#pragma once
// A bitmap-font label in the current language's font.
#include "engine/text/Label.h"

class LabelBmEx : public engine::Label {
 public:
  using Align = engine::TextAlign;

  // Each returns null when the font cannot be loaded.
  static LabelBmEx* createText(const char* text);
  static LabelBmEx* createText(const char* text, float width);
  static LabelBmEx* createText(const char* text, float width, Align align);
  static LabelBmEx* createText(int value);
  static LabelBmEx* createText(float value);
  // The text of a language key.
  static LabelBmEx* createKey(const char* key);
  static LabelBmEx* createKey(const char* key, float width);
  static LabelBmEx* createKey(const char* key, float width, Align align);

  // Loads the font of the current language, then shows the text.
  virtual bool initText(const char* text);

 protected:
  LabelBmEx() = default;
  friend struct engine::NodeFactory;
  using engine::Label::init;
  bool init(const char* text);
};

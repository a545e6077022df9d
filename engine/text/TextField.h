#pragma once
// A one-line TrueType text box: shows a dim placeholder while empty and takes
// typed text from the director while the keyboard is attached to it.
#include <string>

#include "engine/text/TtfLabel.h"

namespace engine {

class TextField : public TtfLabel {
 public:
  // Null when the font is missing or unreadable.
  static TextField* create(const std::string& placeholder, const std::string& fontPath,
                           float fontSize);
  ~TextField() override;

  const std::string& string() const override { return text_; }
  void setString(const std::string& text) override;
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& text);
  Color3 placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(Color3 c) { placeholderColor_ = c; }
  // Most characters (code points) kept; 0 means no limit.
  void setMaxLength(size_t chars);
  size_t maxLength() const { return maxLength_; }

  // Makes this field the director's text target and opens the keyboard.
  void attachKeyboard();
  void detachKeyboard();
  bool keyboardAttached() const;

  // Called by the director with typed text ("\b" deletes).
  void insertText(const std::string& text);
  void deleteBackward();

  void onExit() override;

 protected:
  TextField() = default;
  friend struct NodeFactory;
  using TtfLabel::init;
  bool init(const std::string& placeholder, const std::string& fontPath, float fontSize);
  Color3 drawColor() const override;

 private:
  void refresh();

  std::string text_;
  std::string placeholder_;
  Color3 placeholderColor_{150, 150, 150};
  size_t maxLength_ = 0;
};

}  // namespace engine

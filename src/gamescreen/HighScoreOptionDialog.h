#pragma once
// Asks for the player's name before a score is posted: a text field on a
// dark band, with cancel, post and close buttons.
#include <string>

#include "ui/DialogEx.h"

namespace engine {
class ColorLayer;
class TextField;
}  // namespace engine

class HighScoreOptionDialog : public DialogEx {
 public:
  static constexpr int kCancelTag = 3;
  static constexpr int kCloseTag = 111;
  static constexpr int kPostTag = 124;
  static constexpr uint8_t kBandOpacity = 160;
  static constexpr const char* kFieldFont = "fonts/arial.ttf";

  static HighScoreOptionDialog* create();

  // The field's text (also kept as the dialog's name), cut where the
  // posted URL would grow too long.
  std::string nameHighScore();
  void nameHighScore(const std::string& name);

  void show() override;
  void menuCallback(engine::Node* sender) override;
  // A tap on the band brings the keyboard back.
  void onTouchEnded(const engine::Touch& touch) override;

  engine::TextField* field() const { return field_; }
  engine::ColorLayer* band() const { return band_; }

 protected:
  HighScoreOptionDialog() = default;
  friend struct engine::NodeFactory;

 private:
  // Drops trailing characters until a score posted under `name` can be sent.
  static std::string fitName(std::string name);
  void limitName(float);

  std::string name_;
  engine::TextField* field_ = nullptr;  // a child of the band while shown
  engine::ColorLayer* band_ = nullptr;  // a child of the body
};

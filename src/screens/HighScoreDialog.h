#pragma once
// The online high-score table: "loading" until the server answers, then a
// clipped list of rank, name, level and score that the finger scrolls.
#include <string>

#include "ui/DialogEx.h"

class ViewContainer;

class HighScoreDialog : public DialogEx {
 public:
  static constexpr int kCloseTag = 111;
  // Where the columns stand, as shares of the width (the score ends at the
  // frame's padding), and the row height.
  static constexpr float kRankShare = 0.09f, kNameShare = 0.11f, kLevelShare = 0.70f;
  static constexpr float kRowHeight = 40;
  static constexpr const char* kRowFont = "fonts/arial.ttf";
  // Rows are drawn in the frame's dark brown; white would vanish on it.
  static constexpr engine::Color3 kRowColor{84, 56, 34};
  static constexpr const char* kRankHeader = "#";  // plain text, not a language key

  static HighScoreDialog* create();

  void show() override;
  // Asks for the table once the dialog stands.
  void showFinish() override;
  void menuCallback(engine::Node* sender) override { dialogResult(sender); }
  // A HighScoresPack, or null when the request failed.
  void onGetHighScoreCompleted(engine::Ref* reply);

  // Both return the row height.
  int createRowHeader(engine::Node* parent, int y, const char* nameKey, const char* levelKey,
                      const char* scoreKey);
  int createRow(engine::Node* parent, int index, const std::string& name,
                const std::string& levelText, const std::string& scoreText);

  engine::Node* statusLabel() const { return status_; }
  ViewContainer* list() const { return list_; }

 protected:
  HighScoreDialog() = default;
  friend struct engine::NodeFactory;

 private:
  engine::Node* status_ = nullptr;  // a child of the body while shown
  ViewContainer* list_ = nullptr;   // a child of the clipping node
  float tableTop_ = 0;              // the header row ends here
};

#pragma once
// What the two level-end dialogs share: the title with the level's number,
// labelled rows of what the level paid (the last one, the total, counts up
// once the dialog stands), and a row of buttons under them.
#include <string>
#include <vector>

#include "ui/DialogEx.h"

class LabelBmEx;

class LevelResultDialog : public DialogEx {
 public:
  void level(int level) { level_ = level; }
  int level() const { return level_; }
  long score() const { return score_; }
  int shown() const { return shown_; }
  LabelBmEx* scoreLabel() const { return scoreLabel_; }

  void showFinish() override;
  virtual void countScore(float dt);
  void menuCallback(engine::Node* sender) override { dialogResult(sender); }

 protected:
  LevelResultDialog() = default;

  struct Line {
    const char* key;  // the label's language key
    long value;
  };
  struct Choice {
    int tag;
    const char* frame;
    engine::Node* face;  // an icon or a text
  };
  // Builds and shows the dialog; the total row counts up to score_.
  void showResult(const char* titleKey, const std::vector<Line>& lines, const std::vector<Choice>& buttons,
                  const std::vector<Choice>& wide);
  void setScore(long score) { score_ = score; }

 private:
  engine::Node* row(const char* key, const std::string& value, float width, float scale, LabelBmEx** valueLabel);

  int level_ = 0;
  long score_ = 0;
  int step_ = 1;
  int shown_ = 0;
  LabelBmEx* scoreLabel_ = nullptr;  // in the body
};

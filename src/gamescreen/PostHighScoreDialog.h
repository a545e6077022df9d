#pragma once
// Posts the level's best stored score under the stored name and says
// whether the server kept it.
#include "ui/DialogEx.h"

class PostHighScoreDialog : public DialogEx {
 public:
  static constexpr int kCloseTag = 111;

  static PostHighScoreDialog* create();

  void level(int level) { level_ = level; }
  int level() const { return level_; }

  void show() override;
  // Sends the post once the dialog stands.
  void showFinish() override;
  void menuCallback(engine::Node* sender) override { dialogResult(sender); }
  // A PostHighScorePack, or null when the request failed.
  virtual void onPostFinish(engine::Ref* reply);

  engine::Node* statusLabel() const { return status_; }

 protected:
  PostHighScoreDialog() = default;
  friend struct engine::NodeFactory;

 private:
  int level_ = 1;
  engine::Node* status_ = nullptr;  // a child of the body
};

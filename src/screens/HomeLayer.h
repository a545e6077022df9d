#pragma once
// The home menu: logo, play, high scores, options, help, the coin badge and
// free coins. Its first appearance in a run reports the start and may offer
// the daily award or ask for a rating; back asks whether to leave.
#include "ui/LayerEx.h"

class HomeLayer : public LayerEx {
 public:
  // Buttons.
  static constexpr int kPlayTag = 101;
  static constexpr int kOptionsTag = 102;
  static constexpr int kHelpTag = 118;
  static constexpr int kHighScoreTag = 123;
  static constexpr int kGetCoinsTag = 125;
  // Dialogs.
  static constexpr int kExitDialog = 1;
  static constexpr int kHelpDialog = 7;
  static constexpr int kLikeDialog = 9;
  static constexpr int kFeedbackDialog = 10;
  static constexpr int kHighScoreDialog = 11;
  static constexpr int kGetCoinsDialog = 18;
  static constexpr int kDailyAwardDialog = 19;
  // Answers of the message dialogs.
  static constexpr int kAnswerYes = 2;
  static constexpr int kAnswerNo = 3;
  static constexpr int kAnswerLeave = 111;

  static HomeLayer* create(engine::Size size);

  using LayerEx::init;
  bool init(engine::Size size) override;
  void menuCallback(engine::Node* sender) override;
  void onKeyBackClicked() override;
  void onEnterDone() override;

  bool showExitDialog();
  void showHelpDialog();
  void showHighscoreDialog();
  void showGetCoinsDialog();
  void showDailyAwardDialog();
  void showDlgLike();
  void showFeedbackDialog();

  void showExitDialog_dialogResult(engine::Node* sender, void* data);
  void showHelpDialog_dialogResult(engine::Node* sender, void* data);
  void showHighscoreDialog_dialogResult(engine::Node* sender, void* data);
  void showGetCoinsDialog_dialogResult(engine::Node* sender, void* data);
  void showDailyAwardDialog_dialogResult(engine::Node* sender, void* data);
  void showDlgLike_dialogResult(engine::Node* sender, void* data);
  void showFeedbackDialog_dialogResult(engine::Node* sender, void* data);

  engine::Node* coinBadge() const { return coinInfo_; }

 protected:
  HomeLayer() = default;
  friend struct engine::NodeFactory;

 private:
  // The rate request comes back every fourth start until answered, at
  // most once a run.
  void scheduleLikeIfDue();
  void refreshCoins();

  engine::Node* coinInfo_ = nullptr;  // a child
};

#pragma once
// Free coins: a gift code, a rewarded video when one is ready, and the one
// social page on offer (Facebook first, then Twitter), 300 coins each, once.
#include <string>

#include "ui/DialogEx.h"

class Button;

class GetCoinsOptionDialog : public DialogEx {
 public:
  // Option items.
  static constexpr int kFacebookTag = 0;
  static constexpr int kTwitterTag = 2;
  static constexpr int kVideoTag = 3;
  static constexpr int kGiftTag = 4;
  static constexpr int kCloseTag = 111;
  // Dialogs opened from here.
  static constexpr int kGiftDialog = 22;
  static constexpr int kMessageDialog = 23;
  // The core's listener that hears video rewards.
  static constexpr int kVideoListenerTag = 2;
  static constexpr int kSocialReward = 300;

  static GetCoinsOptionDialog* create();
  ~GetCoinsOptionDialog() override;

  void show() override;
  // One option row of `width`: icon, title and description (wrapped), the reward.
  engine::Node* createItem(const std::string& iconFrame, const std::string& textKey, int coins, float width);
  void menuCallback(engine::Node* sender) override;
  void menuCallbackFree(engine::Node* sender);
  void showGetGiftDialog();
  void showGetGiftDialog_dialogResult(engine::Node* sender, void* data);
  void showMsgDialog(const std::string& text);
  void showMsgDialog_dialogResult(engine::Node* sender, void* data);
  void adsVideo_Completed(engine::Node* sender, void* data);
  bool isCoinsChange() const { return coinsChanged_; }

  engine::Node* coinDisplay() const { return coinInfo_; }

 protected:
  GetCoinsOptionDialog() = default;
  friend struct engine::NodeFactory;

 private:
  Button* addOption(int tag, const char* icon, const char* key, int coins, float width);
  void addCoins(int amount);

  bool coinsChanged_ = false;
  engine::Node* coinInfo_ = nullptr;  // in the body once shown
};

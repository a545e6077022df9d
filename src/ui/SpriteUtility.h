#pragma once
// Ready-made composite nodes of the menu screens.
#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class SpriteUtility {
 public:
  // Each returns null when one of its frames or the font is missing.
  // The coin badge: the player's coins and the coins icon on a framed band.
  static engine::Sprite* createCoinInfo();
  // The same with `rightRoom` more frame after the number (in its pixels),
  // for a button to stand on.
  static engine::Sprite* createCoinInfo(float rightRoom);
  // The badge tucked under `button` (the get-coins button at its right end):
  // its frame runs to the button's middle, its number stays clear of it.
  static engine::Sprite* createCoinBadge(const engine::Node* button);
  // The compact coin display: the icon ends at (0,0), the number follows.
  static engine::Sprite* createCoinInfo1();
  // A small coin followed by an amount.
  static engine::Sprite* createCoin(int amount);
  static engine::Sprite* createCoin(const char* text);
  // A shop row: item image, item name and price on a framed band.
  static engine::Sprite* createGoodItem(const std::string& frame, const std::string& nameKey,
                                        int price);
  // A language row: flag and name image on a stretched button frame.
  static engine::Sprite* createLanguage(const std::string& flagFrame, const std::string& nameFrame);

 private:
  static engine::Sprite* coinRow(engine::Node* amount);
};

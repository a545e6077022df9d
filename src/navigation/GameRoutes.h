#pragma once
// The game's screens by place: the one file that names both the menu screens
// and the game screen.
#include "navigation/Navigation.h"

namespace navigation {

class GameRoutes : public Navigator {
 public:
  void home() override;
  void levelList() override;
  void homeLevels() override;
  void playLevel(int level) override;
};

}  // namespace navigation

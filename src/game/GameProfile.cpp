#include "game/GameProfile.h"

GameProfile* GameProfile::create(int level) {
  auto* profile = new GameProfile();
  profile->level(level);
  return profile;
}

int GameProfile::targetOf(int type) const {
  switch (type) {
    case 1: return targetDucks_;
    case 2: return targetRabbits_;
    case 3: return targetWolfs_;
    case 4: return targetBears_;
    case 5: return targetHunters_;
    default: return 0;
  }
}

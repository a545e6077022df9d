/*
 * Keeps the catch counts of a level by kind; out-of-range types are ignored on writing and read as
 * 0.
 */
#include "game/GameProfile.h"

GameProfile* GameProfile::create(int level) {
  auto* profile = new GameProfile();
  profile->level(level);
  return profile;
}

int GameProfile::targetOf(int type) const {
  return type >= 0 && type < KindTable::kMaxKinds ? targets_[type] : 0;
}

void GameProfile::target(int type, int count) {
  if (type >= 0 && type < KindTable::kMaxKinds) targets_[type] = count;
}

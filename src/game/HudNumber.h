#pragma once
// The number row shared by the top-bar views: placed to the right of the
// icon at about mid-height.
#include "engine/scene/Sprite.h"

class SpriteNum;

// Creates the row for n and adds it to `icon`; null when it cannot be made.
SpriteNum* addHudNumber(engine::Sprite* icon, int n);

#include "game/GameControl.h"

quorvane::SpriteManager GameControl::SpriteMng;

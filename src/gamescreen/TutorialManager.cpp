#include "gamescreen/TutorialManager.h"

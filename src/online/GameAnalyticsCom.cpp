#include "online/GameAnalyticsCom.h"

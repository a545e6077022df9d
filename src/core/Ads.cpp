#include "core/Ads.h"

bool Ads::isAvailableMovie() { return false; }

bool Ads::playMovie() { return false; }

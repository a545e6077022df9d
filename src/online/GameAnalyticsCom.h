#pragma once
// Analytics event client. Only its start-up call site exists so far; the
// analytics issue fills it in.
#include "engine/base/Ref.h"

class GameAnalyticsCom : public engine::Ref {
 public:
  bool init() { return true; }
};

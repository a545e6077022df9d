#pragma once
// Analytics event client. Only its start-up call site exists so far; the
// analytics issue fills it in.
#include "engine/base/Ref.h"

class GameAnalyticsCom : public engine::Ref {
 public:
  bool init() { return true; }
  // A design event; null texts are left out, values at or below -9999 too.
  void submitEventDesign(const char* /*eventId*/, float /*value*/, const char* /*area*/) {}
};

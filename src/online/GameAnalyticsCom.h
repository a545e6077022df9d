#pragma once
// Analytics event client. Events are sent and forgotten; for now they go
// nowhere.
#include "engine/base/Ref.h"

class GameAnalyticsCom : public engine::Ref {
 public:
  bool init() { return true; }
  // Null texts leave their field out; a value of -10000 or below too.
  void submitEventDesign(const char* eventId, float value, const char* area) {}
  void submitEventUser(const char* platform, const char* device) {}
};

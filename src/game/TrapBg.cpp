#include "game/TrapBg.h"

TrapBg* TrapBg::create(const char* frame, quorvane::MatrixElement cell) {
  auto* trap = new TrapBg();
  if (!trap->init() || !trap->init(frame, cell)) {
    trap->release();
    return nullptr;
  }
  trap->autorelease();
  return trap;
}

bool TrapBg::init(const char* frame, quorvane::MatrixElement cell) {
  if (!frame || !setFrame(frame)) return false;
  cellAt_ = cell;
  available_ = true;
  return true;
}

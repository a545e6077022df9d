#include "game/HoleBg.h"

HoleBg* HoleBg::create(const char* frame, quorvane::MatrixElement cell,
                       quorvane::MatrixElement link) {
  auto* hole = new HoleBg();
  if (!hole->init() || !hole->init(frame, cell, link)) {
    hole->release();
    return nullptr;
  }
  hole->autorelease();
  return hole;
}

bool HoleBg::init(const char* frame, quorvane::MatrixElement cell, quorvane::MatrixElement link) {
  if (!frame || !setFrame(frame)) return false;
  cellAt_ = cell;
  link_ = link;
  return true;
}

/*
 * Places a trap on its cell, ready to catch, provided its picture can be set.
 */
#include "game/TrapBg.h"

TrapBg* TrapBg::create(const char* frame, quorvane::MatrixElement cell) {
  return engine::makeNode<TrapBg>(frame, cell);
}

bool TrapBg::init(const char* frame, quorvane::MatrixElement cell) {
  if (!frame || !setFrame(frame)) return false;
  cellAt_ = cell;
  available_ = true;
  return true;
}

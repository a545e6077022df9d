/*
 * Makes a hole sprite from a cached frame, storing its own and its linked cell once the frame is
 * set.
 */
#include "game/HoleBg.h"

HoleBg* HoleBg::create(const char* frame, quorvane::MatrixElement cell,
                       quorvane::MatrixElement link) {
  return engine::makeNode<HoleBg>(frame, cell, link);
}

bool HoleBg::init(const char* frame, quorvane::MatrixElement cell, quorvane::MatrixElement link) {
  if (!frame || !setFrame(frame)) return false;
  cellAt_ = cell;
  link_ = link;
  return true;
}

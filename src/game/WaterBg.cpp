/*
 * Animates a water cell: init picks the frame group from the name of its first frame, and
 * nextFrame then steps through that group.
 */
#include "game/WaterBg.h"

#include <cstring>

const char* const WaterBg::WaterAni1[kFrames] = {"w_11.psd", "w_12.psd", "w_13.psd"};
const char* const WaterBg::WaterAni2[kFrames] = {"w_21.psd", "w_22.psd", "w_23.psd"};
const char* const WaterBg::WaterAni3[kFrames] = {"w_31.psd", "w_32.psd", "w_33.psd"};
const char* const WaterBg::WaterAni4[kFrames] = {"w_41.psd", "w_42.psd", "w_43.psd"};

WaterBg* WaterBg::create(const char* frame, quorvane::MatrixElement cell) {
  return engine::makeNode<WaterBg>(frame, cell);
}

const char* const* WaterBg::groupOf(const char* frame) {
  const char* const* groups[] = {WaterAni1, WaterAni2, WaterAni3, WaterAni4};
  for (const char* const* group : groups) {
    // Compares the text, not the pointers: "w_21.psd" gives WaterAni2, while "w_22.psd" starts no
    // group and gives null.
    if (std::strcmp(frame, group[0]) == 0) return group;
  }
  return nullptr;
}

bool WaterBg::init(const char* frame, quorvane::MatrixElement cell) {
  if (!frame) return false;
  group_ = groupOf(frame);
  if (!group_ || !setFrame(group_[0])) return false;
  cellAt_ = cell;
  frameIndex_ = 0;
  return true;
}

void WaterBg::nextFrame() {
  // Without a successful init there may be no group to index.
  if (!group_) return;
  // Wraps after the last frame: from 2, the sum 3 exceeds 2 and the index returns to 0.
  frameIndex_ = frameIndex_ + 1 > kFrames - 1 ? 0 : frameIndex_ + 1;
  setFrame(group_[frameIndex_]);
}

#pragma once
// A number drawn with one frame per character: "0.psd".."9.psd" and "-.psd".
#include "ui/SpriteGroup.h"

class SpriteNum : public SpriteGroup {
 public:
  static SpriteNum* create(int n);
  // False (row unchanged) when a character's frame is missing.
  bool setNum(int n);
  int num() const { return num_; }

  static Frames framesFor(int n);

 protected:
  SpriteNum() = default;
  friend struct engine::NodeFactory;
  using SpriteGroup::init;
  bool init(int n);

 private:
  int num_ = 0;
};

#pragma once
#include "anim/SpriteAE.h"

// An animated sprite that carries one object for its owner (the actor a
// fight cloud belongs to). The object is not retained.
class SpriteAEExt : public quorvane::SpriteAE {
 public:
  static SpriteAEExt* create(quorvane::AEAnime* anime, float duration);
  using quorvane::SpriteAE::init;
  bool init(quorvane::AEAnime* anime, float duration) { return initAE(anime, duration); }

  engine::Ref* objAttach() const { return objAttach_; }
  void objAttach(engine::Ref* object) { objAttach_ = object; }

 private:
  SpriteAEExt() = default;
  friend struct engine::NodeFactory;
  engine::Ref* objAttach_ = nullptr;
};

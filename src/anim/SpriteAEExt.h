#pragma once
#include "anim/SpriteAE.h"

// An animated sprite that carries one object for its owner (the actor a
// fight cloud belongs to). The object is not retained: the handle reads null
// once it is gone.
class SpriteAEExt : public quorvane::SpriteAE {
 public:
  static SpriteAEExt* create(quorvane::AEAnime* anime, float duration);
  using quorvane::SpriteAE::init;
  bool init(quorvane::AEAnime* anime, float duration) { return initAE(anime, duration); }

  engine::Ref* objAttach() const { return objAttach_.get(); }
  void objAttach(engine::Ref* object) { objAttach_ = object; }

 private:
  SpriteAEExt() = default;
  friend struct engine::NodeFactory;
  engine::WeakRef<engine::Ref> objAttach_;
};

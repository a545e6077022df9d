// Animation documents: reading, and playing what was read for a while.
#include <memory>

#include "FuzzSupport.h"
#include "anim/AEAnime.h"
#include "anim/SpriteAE.h"
#include "engine/scene/Scene.h"

// Reads the input as an animation document at a size of 180 by 180, and only if that succeeds
// counts its frames and plays a sprite of it for eight frames of 1/30 s.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::useEngine();
  auto anime = std::make_unique<quorvane::AEAnime>();
  if (anime->initAEFromText(quorvane::SizeF(180, 180), fuzzsupport::text(data, size), 2, true, 0.5f)) {
    anime->countFrameFull();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::get().runScene(scene);
    if (quorvane::SpriteAE* sprite = quorvane::SpriteAE::createAE(anime.get(), 0.5f)) {
      scene->add(sprite);
      for (int i = 0; i < 8; ++i) engine::Director::get().stepFrame(1.0f / 30.0f);
      sprite->removeFromParent(true);
    }
    // An empty scene takes over and gets one frame while anime, which the sprite was made from,
    // still exists.
    engine::Director::get().runScene(engine::Scene::create());
    engine::Director::get().stepFrame(1.0f / 60.0f);
  }
  fuzzsupport::endRun();
  return 0;
}

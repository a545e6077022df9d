// Level documents, loaded into the map and the play controller as the
// game screen does, then played for a few ticks with a tap.
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/AppCore.h"
#include "game/GameControl.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::useEngine();
  fuzzsupport::writeScratch("level/99.xml", fuzzsupport::text(data, size));
  engine::Scene* scene = engine::Scene::create();
  engine::Director::get().runScene(scene);
  engine::Director::get().stepFrame(1.0f / 60.0f);
  if (GameControl* control = GameControl::create(nullptr)) {
    scene->add(control);
    const bool loaded = control->loadGame(99, quorvane::SizeF(800, 480));
    if (std::getenv("KESTRUNE_FUZZ_VERBOSE")) std::fprintf(stderr, "level loaded: %d\n", loaded);
    if (loaded) {
      const quorvane::PointF tap(200, 200);
      control->touched(&tap);
      for (int i = 0; i < 12; ++i) {
        control->doSpriteMove(0.05f);
        control->doUpdate(0.1f);
      }
    }
    control->removeFromParent(true);
  }
  engine::Director::get().runScene(engine::Scene::create());
  engine::Director::get().stepFrame(1.0f / 60.0f);
  fuzzsupport::endRun();
  return 0;
}

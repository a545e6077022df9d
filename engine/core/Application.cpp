#include "engine/core/Application.h"

#include <SDL.h>

#include <cstdio>
#include <thread>

#include "engine/core/Director.h"
#include "engine/render/Backend.h"
#include "engine/services/Audio.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

std::unique_ptr<Backend> makeBackend(const AppOptions& o) {
  if (o.backend == "window") return makeWindowBackend(o.size, o.title, o.fullscreen, o.icon);
  if (o.backend == "surface") return makeSurfaceBackend(o.size);
  if (o.backend == "null") return makeNullBackend(o.size);
  return nullptr;
}

// Sleeps off what is left of the frame interval (real windows only).
void paceFrame(Uint64 frameStart, float interval) {
  const double spentMs = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) * 1000.0 /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  const double leftMs = interval * 1000.0 - spentMs;
  if (leftMs >= 1.0) SDL_Delay(static_cast<Uint32>(leftMs));
}

}  // namespace

int Application::run(const AppOptions& options) {
  std::unique_ptr<Backend> backend = makeBackend(options);
  if (!backend) {
    std::fprintf(stderr, "kestrune: cannot start the '%s' backend\n", options.backend.c_str());
    return 2;
  }
  const bool realTime = options.backend == "window";
  // Only the real window makes sound; without a device the recording audio
  // stays and the game runs silent.
  if (realTime) Audio::openDevice();

  Director& director = Director::get();
  director.setBackend(std::move(backend));
  director.setApplication(this);
  MainThreadQueue::get().setMainThread(std::this_thread::get_id());

  if (!launched()) {
    director.shutdown();
    if (realTime) Audio::shutdown();
    return 1;
  }

  long frames = 0;
  while (!director.ending() && (options.frames < 0 || frames < options.frames)) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!director.backend()->pumpEvents(director)) break;
    director.stepFrame(director.frameInterval());
    ++frames;
    if (realTime) paceFrame(start, director.frameInterval());
  }

  int status = 0;
  if (!options.screenshot.empty() && !director.backend()->saveScreenshot(options.screenshot)) {
    std::fprintf(stderr, "kestrune: cannot write the screenshot '%s'\n", options.screenshot.c_str());
    status = 1;
  }
  director.shutdown();
  if (realTime) Audio::shutdown();
  return status;
}

}  // namespace engine

#include "engine/core/Application.h"

#include <SDL.h>

#include <cstdio>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/render/Backend.h"
#include "engine/services/Audio.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

std::unique_ptr<Backend> makeBackend(const AppOptions& o) {
  if (o.backend == "window") return makeWindowBackend(o.size, o.title, o.fullscreen, o.icon, o.maximised);
  if (o.backend == "surface") return makeSurfaceBackend(o.size);
  if (o.backend == "null") return makeNullBackend(o.size);
  return nullptr;
}

// "name: " before a failure line, when the application gave a name.
std::string prefix(const AppOptions& o) { return o.programName.empty() ? "" : o.programName + ": "; }

double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps off what is left of the frame interval (real windows only).
void paceFrame(double frameStart, float interval) {
  const double leftMs = (interval - (secondsNow() - frameStart)) * 1000.0;
  if (leftMs >= 1.0) SDL_Delay(static_cast<Uint32>(leftMs));
}

// A drag sends a stream of sizes: the game is laid out anew once the window
// has kept its size and state for this long.
constexpr double kSettleSeconds = 0.25;

class WindowWatch {
 public:
  explicit WindowWatch(const WindowState& now) : seen_(now), reported_(now) {}
  // True once a change has held still for kSettleSeconds.
  bool settled(const WindowState& now, double time) {
    if (!(now == seen_)) {
      seen_ = now;
      since_ = time;
      return false;
    }
    if (seen_ == reported_ || time - since_ < kSettleSeconds) return false;
    reported_ = seen_;
    return true;
  }
  const WindowState& state() const { return reported_; }

 private:
  WindowState seen_;
  WindowState reported_;
  double since_ = 0;
};

}  // namespace

bool Application::followWindow(const WindowState& state) {
  windowChanged(state);
  Director& director = Director::get();
  Backend* backend = director.backend();
  if (state.size == backend->pixelSize()) return true;
  willRelayout();
  // Where the size cannot follow, the old frame stays stretched over the window.
  if (!backend->setPixelSize(state.size)) return true;
  director.dropScene();
  return relaunched();
}

int Application::run(const AppOptions& options) {
  std::unique_ptr<Backend> backend = makeBackend(options);
  if (!backend) {
    if (options.backend == "window" && !windowRefusal().empty())
      std::fprintf(stderr, "%s%s\n", prefix(options).c_str(), windowRefusal().c_str());
    else
      std::fprintf(stderr, "%scannot start the '%s' backend\n", prefix(options).c_str(), options.backend.c_str());
    return 2;
  }
  const bool realTime = backend->realTime();
  // Only the real window makes sound; without a device the recording audio
  // stays and the game runs silent.
  if (realTime && !Audio::openDevice())
    std::fprintf(stderr, "%sno sound device could be opened: playing without sound\n", prefix(options).c_str());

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
  FrameClock clock;
  WindowWatch window(director.backend()->windowState());
  while (!director.ending() && (options.frames < 0 || frames < options.frames)) {
    const double start = secondsNow();
    if (!director.backend()->pumpEvents(director)) break;
    if (realTime && window.settled(director.backend()->windowState(), start) &&
        !followWindow(window.state()))
      break;
    director.stepFrame(realTime ? clock.next(start, director.frameInterval()) : director.frameInterval());
    ++frames;
    if (realTime) paceFrame(start, director.frameInterval());
  }

  int status = 0;
  if (!options.screenshot.empty() && !director.backend()->saveScreenshot(options.screenshot)) {
    std::fprintf(stderr, "%scannot write the screenshot '%s'\n", prefix(options).c_str(),
                 options.screenshot.c_str());
    status = 1;
  }
  director.shutdown();
  if (realTime) Audio::shutdown();
  return status;
}

}  // namespace engine

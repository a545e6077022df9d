#include "engine/core/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/FrameLoop.h"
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

// The longest the idle loop sleeps at once: work posted from other threads
// does not wake the window's event wait.
constexpr double kLongestWait = 0.05;

// Keeps drawn frames at the display's rate. Where showing a frame is said to
// wait for the display, the first frames check that it does; until then, and
// while it does, this only keeps a display that does not really wait from
// running away. Otherwise it sleeps to each frame's time, whole nanoseconds
// rather than truncated milliseconds, and on a schedule, so that rounding
// does not pile up.
class FramePacer {
 public:
  explicit FramePacer(const Backend& backend)
      : display_(backend.displayInterval()), synced_(backend.syncsToDisplay()) {
    interval_ = synced_ ? display_ * kSyncedShare : display_;
  }
  void afterFrame(double frameStart) {
    if (interval_ <= 0) return;
    checkSync(frameStart);
    // Behind by a frame or more (a slow frame, a sleep): start afresh.
    next_ = frameStart - next_ < interval_ ? next_ + interval_ : frameStart + interval_;
    const double left = next_ - secondsNow();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }

 private:
  static constexpr double kSyncedShare = 0.9;
  static constexpr int kProbeFrames = 30;
  static constexpr double kSyncedAtLeast = 0.97;  // of the display's interval

  // Frames that come quicker than the display refreshes were not held by it.
  void checkSync(double frameStart) {
    if (!synced_ || probed_ > kProbeFrames) return;
    if (probed_ == 0) probeStart_ = frameStart;
    if (++probed_ <= kProbeFrames) return;
    const double period = (frameStart - probeStart_) / kProbeFrames;
    if (period < display_ * kSyncedAtLeast) {
      synced_ = false;
      interval_ = display_;
    }
  }

  double display_;
  bool synced_;
  double interval_ = 0;
  double next_ = 0;
  int probed_ = 0;
  double probeStart_ = 0;
};

bool saveScreenshot(Director& director, long framesDrawn, const std::string& path) {
  Backend* backend = director.backend();
  // What the last frame showed, drawn once more for a backend that does not
  // keep its frames; nothing has stepped since.
  if (framesDrawn > 0 && backend->keepNextFrame()) director.redrawFrame();
  return backend->saveScreenshot(path);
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

  FrameLoop loop(director, realTime, options.frames);
  FramePacer pacer(*director.backend());
  WindowWatch window(director.backend()->windowState());
  for (;;) {
    const double start = secondsNow();
    if (!loop.turn(start)) break;
    if (!realTime) continue;
    if (window.settled(director.backend()->windowState(), start) && !followWindow(window.state()))
      break;
    if (loop.drewFrame())
      pacer.afterFrame(start);
    else
      director.backend()->waitForEvents(std::min(loop.idleSeconds(), kLongestWait));
  }

  int status = 0;
  if (!options.screenshot.empty() && !saveScreenshot(director, loop.frames(), options.screenshot)) {
    std::fprintf(stderr, "%scannot write the screenshot '%s'\n", prefix(options).c_str(),
                 options.screenshot.c_str());
    status = 1;
  }
  director.shutdown();
  if (realTime) Audio::shutdown();
  return status;
}

}  // namespace engine

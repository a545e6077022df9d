// A real SDL2 window. Frames are drawn straight onto the window; pixels are
// read back only for a screenshot: of the frame asked for with
// keepNextFrame, before it is shown, or else of what the window holds now
// (the last frame where the renderer keeps it, as the software one does).
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/backend/renderer/RendererBackend.h"
#include "engine/base/QuietStderr.h"
#include "engine/input/Touch.h"
#include "engine/services/FileSystem.h"
#include "engine/services/MediaCheck.h"

namespace engine {

namespace {

InputEvent makeEvent(InputEvent::Kind kind, Vec2 point = {}, int key = 0, std::string text = {}) {
  return {kind, point, key, std::move(text)};
}

class WindowBackend : public RendererBackend {
 public:
  // `windowed` and `maximised`: the window to come back to when a full-screen
  // start is left (an empty size where the start was not full screen).
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer, Size size, Size windowed, bool maximised)
      : RendererBackend(renderer, size), window_(window), windowed_(windowed), maximisedUnderFullscreen_(maximised) {
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  }
  ~WindowBackend() override {
    dropKept();
    destroyRenderer();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const char* name() const override { return "window"; }
  bool realTime() const override { return true; }

  void beginFrame(Color4 clear) override {
    fitToWindow();
    RendererBackend::beginFrame(clear);
  }

  void endFrame() override {
    dropKept();
    if (keepNext_) kept_ = readBack();
    keepNext_ = false;
    SDL_RenderPresent(renderer());
    finished_ = true;
  }

  bool keepNextFrame() override {
    keepNext_ = true;
    return true;
  }

  bool saveScreenshot(const std::string& path) override {
    if (kept_) return writePng(kept_, path);
    if (!finished_) return false;
    SDL_Surface* now = readBack();
    const bool ok = now && writePng(now, path);
    if (now) SDL_FreeSurface(now);
    return ok;
  }

  bool takePictureLost() override {
    const bool lost = pictureLost_;
    pictureLost_ = false;
    return lost;
  }

  void waitForEvents(double seconds) override {
    if (!(seconds > 0)) return;
    const double ms = std::ceil(seconds * 1000.0);
    SDL_WaitEventTimeout(nullptr, ms > 1e6 ? 1000000 : static_cast<int>(ms));
  }

  double displayInterval() const override {
    SDL_DisplayMode mode;
    const int at = SDL_GetWindowDisplayIndex(window_);
    if (at >= 0 && SDL_GetCurrentDisplayMode(at, &mode) == 0 && mode.refresh_rate > 0)
      return 1.0 / mode.refresh_rate;
    return 1.0 / kAssumedRefreshRate;
  }

  bool syncsToDisplay() const override { return vsync_; }

  bool pumpEvents(InputSink& sink) override {
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) keepRunning = false;
      if (e.type == SDL_WINDOWEVENT) notePictureLoss(e.window.event);
      translate(e, sink);
    }
    return keepRunning;
  }

  WindowState windowState() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return {Size(float(w), float(h)), (flags & SDL_WINDOW_MAXIMIZED) != 0,
            (flags & SDL_WINDOW_FULLSCREEN) != 0};
  }

  bool setPixelSize(Size size) override {
    if (size.width < 1 || size.height < 1) return false;
    dropKept();
    setSize(size);
    finished_ = false;
    pictureLost_ = true;
    return true;
  }

  void startTextInput() override { SDL_StartTextInput(); }
  void stopTextInput() override { SDL_StopTextInput(); }

 private:
  static constexpr int kAssumedRefreshRate = 60;  // when the display does not say

  // F11, as in most desktop programs; the new size lays the game out anew.
  // Window managers hand back a plain window after full screen, so a window
  // that was maximised is maximised again here.
  void toggleFullscreen() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & SDL_WINDOW_FULLSCREEN) {
      SDL_SetWindowFullscreen(window_, 0);
      // A window made full screen has the screen's size as its own.
      if (windowed_.width > 0) SDL_SetWindowSize(window_, int(windowed_.width), int(windowed_.height));
      windowed_ = {};
      if (maximisedUnderFullscreen_) SDL_MaximizeWindow(window_);
    } else {
      maximisedUnderFullscreen_ = (flags & SDL_WINDOW_MAXIMIZED) != 0;
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  }

  // The window's pixels, at the window's own size (a stretched window is
  // read as it shows); null on failure.
  SDL_Surface* readBack() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer(), &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!pixels) return nullptr;
    SDL_RenderSetClipRect(renderer(), nullptr);
    if (SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) != 0) {
      SDL_FreeSurface(pixels);
      return nullptr;
    }
    return pixels;
  }

  void dropKept() {
    if (kept_) SDL_FreeSurface(kept_);
    kept_ = nullptr;
  }

  // The frame fills the window however large the window has become.
  void fitToWindow() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer(), &w, &h) != 0 || w <= 0 || h <= 0) return;
    const Size s = pixelSize();
    const float sx = w / s.width, sy = h / s.height;
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    SDL_RenderSetScale(renderer(), sx, sy);
  }

  void notePictureLoss(Uint8 event) {
    if (event == SDL_WINDOWEVENT_EXPOSED || event == SDL_WINDOWEVENT_SHOWN ||
        event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        event == SDL_WINDOWEVENT_MAXIMIZED)
      pictureLost_ = true;
  }

  // Window pixels (y down) to our space (y up), through any stretching.
  Vec2 toWorld(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Size s = pixelSize();
    float fx = w > 0 ? x * s.width / float(w) : float(x);
    float fy = h > 0 ? y * s.height / float(h) : float(y);
    return {fx, s.height - fy};
  }

  void translate(const SDL_Event& e, InputSink& sink) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !touching_) {
          touching_ = true;
          sink.push(makeEvent(InputEvent::Kind::TouchBegan, toWorld(e.button.x, e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (touching_ && (e.motion.state & SDL_BUTTON_LMASK))
          sink.push(makeEvent(InputEvent::Kind::TouchMoved, toWorld(e.motion.x, e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && touching_) {
          touching_ = false;
          sink.push(makeEvent(InputEvent::Kind::TouchEnded, toWorld(e.button.x, e.button.y)));
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
        // Text fields delete on backspace; SDL's text events never carry it.
        if (e.key.keysym.sym == SDLK_BACKSPACE && SDL_IsTextInputActive())
          sink.push(makeEvent(InputEvent::Kind::Text, {}, 0, "\b"));
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
          sink.push(makeEvent(InputEvent::Kind::KeyReleased, {}, kKeyBack));
        else if (e.key.keysym.sym == SDLK_BACKSPACE)
          sink.push(makeEvent(InputEvent::Kind::KeyReleased, {}, kKeyBackspace));
        break;
      case SDL_TEXTINPUT:
        sink.push(makeEvent(InputEvent::Kind::Text, {}, 0, e.text.text));
        break;
      case SDL_WINDOWEVENT:
        translateWindow(e.window.event, sink);
        break;
      default:
        break;
    }
  }

  // The game is in the background while the window has lost the focus or
  // cannot be seen (hidden, unmapped, minimised); it comes back once it has
  // both again.
  void translateWindow(Uint8 event, InputSink& sink) {
    switch (event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_MINIMIZED:
        seen_ = false;
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESTORED:
        seen_ = true;
        break;
      default:
        return;
    }
    const bool background = !focused_ || !seen_;
    if (background == background_) return;
    background_ = background;
    sink.push(makeEvent(background ? InputEvent::Kind::Background : InputEvent::Kind::Foreground, {}));
  }

  SDL_Window* window_;
  SDL_Surface* kept_ = nullptr;  // the last frame, when it was asked for
  bool keepNext_ = false;
  bool finished_ = false;
  bool vsync_ = false;
  bool pictureLost_ = false;
  float scaleX_ = 1, scaleY_ = 1;
  bool touching_ = false;
  bool focused_ = true;
  bool seen_ = true;
  bool background_ = false;
  Size windowed_;
  bool maximisedUnderFullscreen_ = false;
};

std::string& refusal() {
  static std::string why;
  return why;
}

// SDL falls back to drivers that show nothing when there is no display; a
// player would see a game running with no window. A driver the user named
// in SDL_VIDEODRIVER is taken as meant.
bool showsNothing(const char* driver) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return false;
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

SDL_Renderer* makeRenderer(SDL_Window* window) {
  // Shown frames wait for the display where it can tell us; the loop paces
  // the others.
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return r;
}

// Checked like every other picture before the library decodes it; a bad
// icon leaves the window without one.
void setIcon(SDL_Window* window, const std::string& iconFile) {
  std::string bytes, why;
  if (iconFile.empty() || !FileSystem::readAbsolute(iconFile, bytes) || !media::checkPicture(bytes, why)) return;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* icon = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (icon) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

// Without a display the Wayland probe prints its own complaint; the refusal
// below says it in one line.
bool startVideo() {
  QuietStderr quiet;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Half the design size: below it the screens no longer fit their text.
constexpr int kMinWidth = 400;
constexpr int kMinHeight = 240;

}  // namespace

const std::string& windowRefusal() { return refusal(); }

std::unique_ptr<Backend> makeWindowBackend(Size size, const std::string& title, bool fullscreen,
                                           const std::string& iconFile, bool maximised) {
  refusal().clear();
  int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
  if (w <= 0 || h <= 0) return nullptr;
  if (!startVideo()) return nullptr;
  if (const char* driver = SDL_GetCurrentVideoDriver(); showsNothing(driver)) {
    refusal() = std::string("no display to open a window on (SDL found only its '") + driver +
                "' video driver): start it on a desktop, or use --backend surface for pictures";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Full screen, the game lays itself out for the screen's own size rather
  // than stretching the requested one out of shape.
  SDL_DisplayMode desktop;
  if (fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
    w = desktop.w;
    h = desktop.h;
  }
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                 (maximised && !fullscreen ? SDL_WINDOW_MAXIMIZED : 0);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, w, h, flags);
  SDL_Renderer* renderer = window ? makeRenderer(window) : nullptr;
  if (!renderer) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Never above the size asked for: SDL would grow the window to it.
  SDL_SetWindowMinimumSize(window, std::min(kMinWidth, w), std::min(kMinHeight, h));
  setIcon(window, iconFile);
  // Typed text only flows while a text field holds the keyboard.
  SDL_StopTextInput();
  const Size windowed = fullscreen ? size : Size();
  return std::make_unique<WindowBackend>(window, renderer, Size(float(w), float(h)), windowed, maximised);
}

}  // namespace engine

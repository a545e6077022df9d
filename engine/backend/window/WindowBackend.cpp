// A real SDL2 window. Frames are drawn into an off-screen target texture and
// then stretched onto the window, so a screenshot can still read the last
// finished frame after it was presented.
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/backend/surface/RendererBackend.h"
#include "engine/base/QuietStderr.h"
#include "engine/input/Touch.h"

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
    target_ = makeTarget(size);
  }
  ~WindowBackend() override {
    if (target_) SDL_DestroyTexture(target_);
    destroyRenderer();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const char* name() const override { return "window"; }
  bool realTime() const override { return true; }

  void beginFrame(Color4 clear) override {
    if (target_) SDL_SetRenderTarget(renderer(), target_);
    RendererBackend::beginFrame(clear);
  }

  void endFrame() override {
    if (target_) {
      SDL_SetRenderTarget(renderer(), nullptr);
      SDL_RenderSetClipRect(renderer(), nullptr);
      SDL_RenderCopy(renderer(), target_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer());
    finished_ = true;
  }

  bool saveScreenshot(const std::string& path) override {
    if (!finished_) return false;
    Size s = pixelSize();
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, int(s.width), int(s.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!pixels) return false;
    SDL_Texture* old = SDL_GetRenderTarget(renderer());
    if (target_) SDL_SetRenderTarget(renderer(), target_);
    bool ok = SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels,
                                   pixels->pitch) == 0 &&
              writePng(pixels, path);
    if (target_) SDL_SetRenderTarget(renderer(), old);
    SDL_FreeSurface(pixels);
    return ok;
  }

  bool pumpEvents(InputSink& sink) override {
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) keepRunning = false;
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
    SDL_Texture* fresh = makeTarget(size);
    if (!fresh) return false;
    if (target_) SDL_DestroyTexture(target_);
    target_ = fresh;
    setSize(size);
    finished_ = false;
    return true;
  }

  void startTextInput() override { SDL_StartTextInput(); }
  void stopTextInput() override { SDL_StopTextInput(); }

 private:
  SDL_Texture* makeTarget(Size size) {
    return SDL_CreateTexture(renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                             int(size.width), int(size.height));
  }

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

  void translateWindow(Uint8 event, InputSink& sink) {
    bool leaving = event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED;
    bool returning = event == SDL_WINDOWEVENT_FOCUS_GAINED || event == SDL_WINDOWEVENT_RESTORED;
    if (leaving && !background_) {
      background_ = true;
      sink.push(makeEvent(InputEvent::Kind::Background, {}));
    } else if (returning && background_) {
      background_ = false;
      sink.push(makeEvent(InputEvent::Kind::Foreground, {}));
    }
  }

  SDL_Window* window_;
  SDL_Texture* target_ = nullptr;
  bool finished_ = false;
  bool touching_ = false;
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
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return r;
}

void setIcon(SDL_Window* window, const std::string& iconFile) {
  if (iconFile.empty()) return;
  if (SDL_Surface* icon = IMG_Load(iconFile.c_str())) {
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

#pragma once
// The one interface between the engine and pixels. Three implementations:
// window (SDL2 window), surface (off-screen, headless, screenshots), null.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Surface;

namespace engine {

class Texture;
struct Vertex;
struct SpriteQuad;
class InputSink;

// What the player did with a real window, kept for the next start.
struct WindowState {
  Size size;  // what the window shows now, in window pixels
  bool maximised = false;
  bool fullscreen = false;
  constexpr bool operator==(const WindowState&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // A real window on a real clock: frames step by the measured time and
  // make sound. Headless backends step the fixed interval.
  virtual bool realTime() const { return false; }
  virtual Size pixelSize() const = 0;

  // A texture holding the surface's pixels (the surface stays the caller's).
  // Autoreleased; null on failure.
  virtual Texture* createTexture(SDL_Surface* surface, const std::string& label) = 0;
  virtual void destroyTexture(void* handle) = 0;

  virtual void beginFrame(Color4 clear) = 0;
  // Vertices in window pixels, y up; the backend flips to its own space.
  virtual void drawGeometry(Texture* texture, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) = 0;
  // Sprites of one texture, in drawing order; false when the backend only
  // draws triangles (the canvas then sends the same sprites as quads).
  virtual bool drawSprites(Texture* texture, const SpriteQuad* sprites, int count) {
    (void)texture, (void)sprites, (void)count;
    return false;
  }
  // False when drawSprites refuses every sprite: the canvas then sends them
  // as quads at once instead of holding them first.
  virtual bool takesSprites() const { return true; }
  // Null clears the clip.
  virtual void setClip(const Rect* windowRect) = 0;
  virtual void endFrame() = 0;

  // Pixels of the last finished frame as a PNG; false where there are none.
  // A window shows its frames without keeping them: it saves the frame
  // drawn after keepNextFrame.
  virtual bool saveScreenshot(const std::string& path) = 0;
  // The next frame's pixels are read back before it is shown. True when the
  // backend needs that frame drawn (a window); the others keep every frame.
  virtual bool keepNextFrame() { return false; }
  // Reads window events into the director's input queue; false once the user
  // asked to quit. Headless backends have no events.
  virtual bool pumpEvents(InputSink& /*sink*/) { return true; }
  // True once after the shown picture was lost or spoilt (the window was
  // uncovered, shown again or resized): it must be drawn again.
  virtual bool takePictureLost() { return false; }
  // Sleeps until an event arrives or `seconds` pass (a window with nothing
  // to draw). Headless backends return at once.
  virtual void waitForEvents(double seconds) { (void)seconds; }
  // Seconds between the display's refreshes, 0 when there is no display.
  virtual double displayInterval() const { return 0; }
  // Whether showing a frame waits for the display's refresh.
  virtual bool syncsToDisplay() const { return false; }

  // The window as it stands; headless backends are always their pixel size.
  virtual WindowState windowState() const { return {pixelSize(), false, false}; }
  // Draws at `size` from the next frame on, after the window took that size;
  // false where the size is fixed.
  virtual bool setPixelSize(Size) { return false; }

  // Soft keyboard for text fields.
  virtual void startTextInput() {}
  virtual void stopTextInput() {}
};

std::unique_ptr<Backend> makeNullBackend(Size size);
std::unique_ptr<Backend> makeSurfaceBackend(Size size);  // null on failure
// A missing or unreadable icon leaves the window without one. Null on
// failure; windowRefusal() then tells whether it was for want of a display.
std::unique_ptr<Backend> makeWindowBackend(Size size, const std::string& title, bool fullscreen,
                                           const std::string& iconFile = "", bool maximised = false);
// Why the last makeWindowBackend made no window although SDL could start:
// its video driver shows nothing (offscreen, dummy). "" otherwise.
const std::string& windowRefusal();

}  // namespace engine

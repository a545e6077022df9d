#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Backend.h"

namespace engine {

struct AppOptions {
  Size size{800, 480};
  std::string backend = "window";  // window | surface | null
  bool fullscreen = false;
  bool maximised = false;   // start maximised (a window restored as it was left)
  std::string title;        // the window's title, from the application
  std::string programName;  // prefixes the few lines printed on failure
  std::string icon;         // PNG for the window frame and task bar; "" = none
  long frames = -1;                // stop after N frames; -1 runs until quit
  std::string screenshot;          // PNG written after the last frame
};

// The game's delegate subclasses this.
class Application {
 public:
  virtual ~Application() = default;
  // After the backend exists; return false to stop at once.
  virtual bool launched() = 0;
  virtual void enteredBackground() {}
  virtual void willEnterForeground() {}

  // The real window's size or state changed and held still for a moment.
  virtual void windowChanged(const WindowState& /*state*/) {}
  // The window took a new size: the old scene still runs here, and is
  // dropped with the caches right after.
  virtual void willRelayout() {}
  // Lays the game out anew for Director::windowSize(), as at a start with
  // that size; false stops.
  virtual bool relaunched() { return launched(); }

  // Makes the backend, calls launched(), runs frames until end or quit.
  // Returns the process exit status.
  int run(const AppOptions& options);

 private:
  bool followWindow(const WindowState& state);
};

}  // namespace engine

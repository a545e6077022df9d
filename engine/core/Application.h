#pragma once
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

struct AppOptions {
  Size size{800, 480};
  std::string backend = "window";  // window | surface | null
  bool fullscreen = false;
  std::string title;        // the window's title, from the application
  std::string programName;  // prefixes the few lines printed on failure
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

  // Makes the backend, calls launched(), runs frames until end or quit.
  // Returns the process exit status.
  int run(const AppOptions& options);
};

}  // namespace engine

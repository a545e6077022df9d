#pragma once
// The desktop window around the game: the size and state the player left it
// in, kept in the save for the next start, and a new layout of the game
// whenever the player resizes, maximises or fills the screen with it.
#include <optional>
#include <string>

#include "core/AppDelegate.h"
#include "engine/render/Backend.h"

namespace engine {
class KeyValueStore;
}

// The window as the save keeps it; the size is the last one the window had
// while neither maximised nor full screen.
struct SavedWindow {
  engine::Size size;
  bool maximised = false;
  bool fullscreen = false;
};

std::optional<SavedWindow> loadSavedWindow(const engine::KeyValueStore& store);
// Records `state` over `saved` (a maximised or full-screen size is not the
// one to come back to, and full screen keeps whether it was maximised).
SavedWindow updatedWindow(SavedWindow saved, const engine::WindowState& state);
void saveWindow(engine::KeyValueStore& store, const SavedWindow& window);

// What the window starts as: the command line's --size and --fullscreen win;
// without them the window comes back as it was left.
void restoreWindowOptions(engine::AppOptions& options, bool sizeGiven, const std::optional<SavedWindow>& saved);

class DesktopApp : public AppDelegate {
 public:
  // `first` makes the screen after the first loading scene; `window` is what
  // the save keeps until the window changes.
  DesktopApp(QuorvaneScene::NextScene first, SavedWindow window);

  void windowChanged(const engine::WindowState& state) override;
  void willRelayout() override;
  bool relaunched() override;

 private:
  QuorvaneScene::NextScene next_;  // the screen after the loading scene
  SavedWindow saved_;
};

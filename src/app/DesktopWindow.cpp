#include "app/DesktopWindow.h"

#include <charconv>

#include "core/ScreenSolution.h"
#include "engine/core/Director.h"
#include "engine/services/KeyValueStore.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/GameScene.h"
#include "screens/HomeBgLayer.h"
#include "screens/HomeScene.h"
#include "screens/LevelScene.h"

namespace {

constexpr const char* kSizeKey = "window.size";
constexpr const char* kMaximisedKey = "window.maximised";
constexpr const char* kFullscreenKey = "window.fullscreen";
// Sizes outside these come from a damaged save, not from a window.
constexpr int kSmallest = 100;
constexpr int kLargest = 16384;

bool parseSide(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && rest == end && out >= kSmallest && out <= kLargest;
}

std::optional<engine::Size> parseSavedSize(const std::string& text) {
  const size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !parseSide(text.substr(0, x), w) || !parseSide(text.substr(x + 1), h))
    return std::nullopt;
  return engine::Size(float(w), float(h));
}

std::string sizeText(engine::Size s) {
  return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height));
}

}  // namespace

std::optional<SavedWindow> loadSavedWindow(const engine::KeyValueStore& store) {
  const std::optional<engine::Size> size = parseSavedSize(store.getString(kSizeKey));
  if (!size) return std::nullopt;
  return SavedWindow{*size, store.getString(kMaximisedKey) == "1", store.getString(kFullscreenKey) == "1"};
}

SavedWindow updatedWindow(SavedWindow saved, const engine::WindowState& state) {
  saved.fullscreen = state.fullscreen;
  // Full screen hides whether the window under it is maximised.
  if (!state.fullscreen) saved.maximised = state.maximised;
  if (!state.maximised && !state.fullscreen) saved.size = state.size;
  return saved;
}

void saveWindow(engine::KeyValueStore& store, const SavedWindow& window) {
  store.setString(kSizeKey, sizeText(window.size));
  store.setString(kMaximisedKey, window.maximised ? "1" : "0");
  store.setString(kFullscreenKey, window.fullscreen ? "1" : "0");
  store.flush();
}

void restoreWindowOptions(engine::AppOptions& options, bool sizeGiven, const std::optional<SavedWindow>& saved) {
  // Pictures from the headless backends stay at the size they are asked for.
  if (!saved || options.backend != "window") return;
  if (!sizeGiven) {
    options.size = saved->size;
    options.maximised = saved->maximised;
  }
  if (!sizeGiven && !options.fullscreen) options.fullscreen = saved->fullscreen;
}

DesktopApp::DesktopApp(QuorvaneScene::NextScene first, SavedWindow window)
    : AppDelegate([this] { return next_ ? next_() : nullptr; }), next_(std::move(first)), saved_(window) {}

void DesktopApp::windowChanged(const engine::WindowState& state) {
  saved_ = updatedWindow(saved_, state);
  saveWindow(engine::KeyValueStore::get(), saved_);
}

// The new layout comes back to the screen the player was on: the level list,
// or the level (from its start, as the pause panel's restart), else home.
void DesktopApp::willRelayout() {
  engine::Scene* running = engine::Director::get().runningScene();
  if (auto* game = dynamic_cast<GameScene*>(running)) {
    const int level = game->gameLayer() ? game->gameLayer()->level() : 0;
    if (level > 0) {
      next_ = [level]() -> engine::Scene* {
        HomeBgLayer::loadAnimations();
        return GameScene::createForLevel(level);
      };
      return;
    }
  }
  if (dynamic_cast<LevelScene*>(running)) {
    next_ = [] { return LevelScene::create(); };
  } else if (dynamic_cast<HomeScene*>(running) || dynamic_cast<GameScene*>(running)) {
    next_ = [] { return HomeScene::create(); };
  }
  // Any other scene is the loading one: what follows it stays as asked.
}

// As a start at the new size: the layout ratios and the artwork set follow
// the window, and the loading scene loads that set's sheets.
bool DesktopApp::relaunched() {
  engine::Director& director = engine::Director::get();
  director.resume();
  quorvane::ScreenSolution::reset();
  quorvane::ScreenSolution::init();
  director.runScene(QuorvaneScene::createScene());
  return true;
}

#pragma once
// The fixture of every real-window test: a private Xvfb display, the real
// `kestrune` binary in it, and helpers that act only through real X input
// (xdotool's XTEST events) and look only at the screen a player would see.
// Every wait polls with a deadline; nothing waits without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/ChildProcess.h"
#include "desktop/VirtualDisplay.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"

// Start-up includes the sanitizers' runtime and, for the game, loading its
// sheets; a busy two-core machine gets room.
inline constexpr double kStartSeconds = 20.0;
inline constexpr double kReactSeconds = 5.0;

inline constexpr ScreenPixel kLoadingWhite{255, 255, 255};
inline constexpr ScreenPixel kBlack{0, 0, 0};

inline bool near(const ScreenPixel& p, const ScreenPixel& want, int tolerance = 8) {
  return nearColour(p, want.r, want.g, want.b, tolerance);
}

// A part of the screen in window pixels (y down); empty = all of it.
struct ScreenRegion {
  int x = 0, y = 0, width = 0, height = 0;
};

class GameWindowTest : public ::testing::Test {
 protected:
  // The screen Xvfb shows; with no window manager the game's window sits at
  // its origin, so screen and window pixels agree.
  virtual int screenWidth() const { return 800; }
  virtual int screenHeight() const { return 480; }

  void SetUp() override;
  void TearDown() override;

  // Starts the game with `--backend window --size <screen>` and `options`,
  // saves in dataDir() unless the options name another folder. Without
  // `sizeOfScreen` no --size is added (the window comes back as it was left).
  void launch(const std::vector<std::string>& options, bool sizeOfScreen = true);

  ScreenPixel pixelAt(int x, int y) const;
  bool waitForPixel(int x, int y, const ScreenPixel& want, double seconds);
  bool waitForChange(double seconds);
  // True once the screen has stayed the same for `stillSeconds`.
  bool waitForStillScreen(double stillSeconds, double seconds);

  // `xdotool args...`; fails the test when xdotool does.
  void xdotool(const std::vector<std::string>& args);
  // The id of the window with exactly this title, or "" (bounded wait).
  std::string findWindow(const std::string& title);
  // Finds the game's window and waits until the loading scene (white from
  // edge to edge) has handed over to the first screen; the window id or "".
  std::string waitPastLoading();

  // A save in dataDir() as a returning player leaves it: one start counted
  // and today's daily award taken, so the next start shows the home screen
  // with no dialog over it.
  void seedReturningPlayer();
  // From the home screen: the back key, and the exit question's "leave"
  // where there is one; the game must end with status 0.
  void leaveFromHome();
  // Focus to the root window, as when the player switches to another one.
  void focusElsewhere();

  // A left click at window pixel (x, y), y counted from the top.
  void click(int x, int y);
  void pressKey(const std::string& key);  // e.g. "Escape", to the focused window

  // What the screen shows now.
  testsupport::Picture screenPicture() const;

  // Screens are compared with references in tests/fixtures/desktop/<name>.png,
  // kept at half size: at most `allowedShare` of the pixels may differ by
  // more than the channel tolerance, since scenes with idling animals move
  // under the real clock.
  static constexpr double kMovingSceneShare = 0.08;
  // The share of pixels of the screen now (within `region`) that differ
  // from reference `name`; 1 when there is no such reference or screen.
  double differenceFrom(const std::string& name, ScreenRegion region = {}) const;
  // Polls until the screen looks like reference `name` (what it `shows`,
  // for messages); false, with this run's screen kept in the temp folder,
  // when it never did within `seconds`. A missing reference is written from
  // the screen once it has settled, and the check fails (returning true so
  // that one run writes every missing picture of a scenario).
  bool waitForScreenLike(const std::string& name, const std::string& shows, double seconds,
                         double allowedShare = kMovingSceneShare, ScreenRegion region = {});

  std::filesystem::path dataDir() const { return work_ / "data"; }
  std::string log() const { return game_.output(); }

  testsupport::TempDir scratch_{"kestrune-window"};  // outlives the display and the game
  std::filesystem::path work_;
  std::unique_ptr<VirtualDisplay> display_;
  ChildProcess game_;
};

// PNG of a picture; false when it cannot be written.
bool writePicture(const testsupport::Picture& picture, const std::string& path);

// The real `kestrune` binary in a real X window (Xvfb), driven by real X input
// events from xdotool. Waits poll the screen or the process with a deadline of
// a few seconds; nothing waits without end.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "desktop/ChildProcess.h"
#include "desktop/VirtualDisplay.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
// Start-up includes the sanitizers' runtime and, for the game, loading its
// sheets; a busy two-core machine gets room.
constexpr double kStartSeconds = 15.0;
constexpr double kReactSeconds = 5.0;
// With no window manager the window sits at the screen's origin, so screen
// and window pixels agree.
constexpr ScreenPixel kButtonUp{230, 150, 60};
constexpr ScreenPixel kButtonDown{170, 100, 30};
constexpr ScreenPixel kDemoSky{38, 70, 112};
constexpr ScreenPixel kLoadingWhite{255, 255, 255};
constexpr ScreenPixel kBlack{0, 0, 0};

bool near(const ScreenPixel& p, const ScreenPixel& want) { return nearColour(p, want.r, want.g, want.b); }

// The demo's button: centred, 12% of the height above the bottom edge; this
// spot is on its left, clear of the caption.
constexpr int kButtonX = kWidth / 2 - 70;
constexpr int kButtonY = kHeight - kHeight * 12 / 100;

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (findProgram("Xvfb").empty() || findProgram("xdotool").empty()) {
      GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_FALSE(scratch_.path().empty());
    work_ = scratch_.path();
    display_ = std::make_unique<VirtualDisplay>();
    if (!display_->start(work_.string(), kWidth, kHeight)) {
      GTEST_SKIP() << "no virtual X display here: " << display_->error();
    }
  }

  void TearDown() override {
    game_.stop();
    display_.reset();
  }

  void launch(const std::vector<std::string>& options) {
    Environment env = display_->clientEnvironment();
    // Xvfb has no GPU: Mesa's software GL would compile shaders under the
    // sanitizers, slow on a small machine. SDL's own software path draws the
    // same frames through the same renderer calls.
    env["SDL_RENDER_DRIVER"] = "software";
    env["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
    env["SDL_AUDIODRIVER"] = "dummy";
    env["XDG_DATA_HOME"] = (work_ / "xdg").string();
    std::string lsan = env.count("LSAN_OPTIONS") ? env["LSAN_OPTIONS"] + ":" : "";
    env["LSAN_OPTIONS"] = lsan + "suppressions=" KESTRUNE_SOURCE_DIR "/tests/desktop/lsan.supp";
    std::vector<std::string> argv{KESTRUNE_BINARY, "--backend", "window", "--size",
                                  std::to_string(kWidth) + "x" + std::to_string(kHeight)};
    argv.insert(argv.end(), options.begin(), options.end());
    ASSERT_TRUE(game_.start(argv, env, (work_ / "kestrune.log").string()));
  }

  ScreenPixel pixelAt(int x, int y) const {
    ScreenPixel p;
    display_->pixel(x, y, p);
    return p;
  }

  bool waitForPixel(int x, int y, const ScreenPixel& want, double seconds) {
    return waitFor(seconds, [&] { return near(pixelAt(x, y), want); });
  }

  void xdotool(const std::vector<std::string>& args) {
    bool ok = false;
    display_->xdotool(args, &ok);
    ASSERT_TRUE(ok) << "xdotool failed: " << args.front();
  }

  std::string findWindow(const std::string& title) {
    std::string id;
    waitFor(kStartSeconds, [&] {
      id = display_->xdotool({"search", "--name", "^" + title + "$"});
      return !id.empty() || !game_.running();
    });
    return id.substr(0, id.find('\n'));
  }

  // Launches the game on a fresh data folder and waits until the loading
  // scene has handed over to the home scene; the window's id, or "".
  std::string launchToHome() {
    launch({"--data-dir", dataDir().string()});
    const std::string window = findWindow("Kestrune Game");
    if (window.empty()) return "";
    // The loading scene is white from edge to edge; the home scene is not.
    if (!waitForPixel(2, 2, kLoadingWhite, kStartSeconds)) return "";
    const bool home = waitFor(kStartSeconds, [&] {
      const ScreenPixel corner = pixelAt(2, 2);
      return !near(corner, kLoadingWhite) && !near(corner, kBlack);
    });
    return home ? window : "";
  }

  // True once the screen has stayed the same for `stillSeconds`.
  bool waitForStillScreen(double stillSeconds, double seconds) {
    std::vector<unsigned char> last = display_->screen();
    auto since = std::chrono::steady_clock::now();
    return waitFor(seconds, [&] {
      std::vector<unsigned char> now = display_->screen();
      if (now != last) {
        last = std::move(now);
        since = std::chrono::steady_clock::now();
        return false;
      }
      return std::chrono::steady_clock::now() - since >= std::chrono::duration<double>(stillSeconds);
    });
  }

  bool waitForChange(double seconds) {
    const std::vector<unsigned char> before = display_->screen();
    return waitFor(seconds, [&] { return display_->screen() != before; });
  }

  void click(int x, int y) {
    xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
  }

  // A fresh save opens on the language screen. English leads to the home
  // menu, where the back key asks whether to leave; the answer "Leave" ends
  // the game. Window pixels, y from the top.
  bool leaveFromHome() {
    constexpr int kEnglishX = 400, kEnglishY = 100, kLeaveX = 400, kLeaveY = 323;
    const ScreenPixel button = pixelAt(kEnglishX, kEnglishY);
    click(kEnglishX, kEnglishY);
    if (!waitFor(kReactSeconds, [&] { return !near(pixelAt(kEnglishX, kEnglishY), button); }))
      return false;
    const ScreenPixel corner = pixelAt(2, 2);
    xdotool({"key", "Escape"});
    // The dimmed corner says the question has slid in.
    const bool asked = waitFor(kReactSeconds, [&] {
      const ScreenPixel p = pixelAt(2, 2);
      return p.b * 10 <= corner.b * 6;
    });
    if (!asked) return false;
    click(kLeaveX, kLeaveY);
    return true;
  }

  fs::path dataDir() const { return work_ / "fresh-data"; }
  std::string log() const { return game_.output(); }

  testsupport::TempDir scratch_{"kestrune-desktop"};  // outlives the display and the game
  fs::path work_;
  std::unique_ptr<VirtualDisplay> display_;
  ChildProcess game_;
};

TEST_F(DesktopWindowTest, DemoButtonFollowsTheMouseAsATouch) {
  const fs::path shot = work_ / "demo.png";
  launch({"--demo", "--screenshot", shot.string()});
  ASSERT_TRUE(waitForPixel(kButtonX, kButtonY, kButtonUp, kStartSeconds)) << log();

  // Pressing selects the button: it darkens while the touch is held.
  xdotool({"mousemove", std::to_string(kButtonX), std::to_string(kButtonY), "mousedown", "1"});
  EXPECT_TRUE(waitForPixel(kButtonX, kButtonY, kButtonDown, kReactSeconds)) << log();
  // Letting go over it ends the touch and the button lights again.
  xdotool({"mouseup", "1"});
  EXPECT_TRUE(waitForPixel(kButtonX, kButtonY, kButtonUp, kReactSeconds)) << log();

  // A desktop asking the program to quit (SIGTERM) ends the loop cleanly and
  // the last frame is still written.
  game_.signal(SIGTERM);
  ASSERT_EQ(game_.waitExit(kReactSeconds), 0) << log();
  testsupport::Picture picture;
  ASSERT_TRUE(testsupport::readPicture(shot.string(), picture)) << "no screenshot from the window";
  EXPECT_EQ(picture.width, kWidth);
  EXPECT_EQ(picture.height, kHeight);
  auto at = [&picture](int x, int y) {
    const engine::Color4 c = picture.at(x, y);
    return ScreenPixel{c.r, c.g, c.b};
  };
  EXPECT_TRUE(near(at(5, 5), kDemoSky));
  EXPECT_TRUE(near(at(kButtonX, kButtonY), kButtonUp));
}

TEST_F(DesktopWindowTest, BackOnTheHomeSceneClosesTheGameAndKeepsItsSettings) {
  ASSERT_FALSE(fs::exists(dataDir()));
  const std::string window = launchToHome();
  ASSERT_FALSE(window.empty()) << "the game never reached its home scene\n" << log();

  xdotool({"windowfocus", "--sync", window});
  ASSERT_TRUE(leaveFromHome()) << log();
  ASSERT_EQ(game_.waitExit(kReactSeconds), 0) << log();
  const fs::path store = dataDir() / "kestrune.store";
  ASSERT_TRUE(fs::exists(store));
  EXPECT_GT(fs::file_size(store), 0u);
}

TEST_F(DesktopWindowTest, LosingFocusPausesTheGameAndRegainingItResumes) {
  const std::string window = launchToHome();
  ASSERT_FALSE(window.empty()) << "the game never reached its home scene\n" << log();
  xdotool({"windowfocus", "--sync", window});
  if (!waitForChange(kReactSeconds)) GTEST_SKIP() << "the home scene shows no motion to watch";

  // Focus to the root window: the app goes to the background and its scene
  // stops moving, though frames are still shown.
  const std::string root = display_->xdotool({"search", "--maxdepth", "0", "--name", ""});
  ASSERT_FALSE(root.empty());
  xdotool({"windowfocus", "--sync", root.substr(0, root.find('\n'))});
  EXPECT_TRUE(waitForStillScreen(0.5, kReactSeconds)) << "the scene kept moving in the background";
  EXPECT_TRUE(game_.running());

  xdotool({"windowfocus", "--sync", window});
  EXPECT_TRUE(waitForChange(kReactSeconds)) << "the scene stayed still after coming back";

  ASSERT_TRUE(leaveFromHome()) << log();
  EXPECT_EQ(game_.waitExit(kReactSeconds), 0) << log();
}

}  // namespace

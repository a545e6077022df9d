// The real `kestrune` binary in a real X window (Xvfb), driven by real X input
// events from xdotool. Waits poll the screen or the process with a deadline of
// a few seconds; nothing waits without end.
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "core/AppSetting.h"
#include "desktop/GameWindow.h"
#include "engine/services/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr ScreenPixel kButtonUp{230, 150, 60};
constexpr ScreenPixel kButtonDown{170, 100, 30};
constexpr ScreenPixel kDemoSky{38, 70, 112};

// The demo's button: centred, 12% of the height above the bottom edge; this
// spot is on its left, clear of the caption.
constexpr int kButtonX = kWidth / 2 - 70;
constexpr int kButtonY = kHeight - kHeight * 12 / 100;

using DesktopWindowTest = GameWindowTest;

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

TEST_F(DesktopWindowTest, BackOnTheHomeSceneLeavesTheGameAndKeepsItsSettings) {
  seedReturningPlayer();
  launch({});
  const std::string window = waitPastLoading();
  ASSERT_FALSE(window.empty()) << "the game never reached its home scene\n" << log();

  xdotool({"windowfocus", "--sync", window});
  leaveFromHome();
  // This start was counted and kept.
  ASSERT_TRUE(engine::KeyValueStore::get().open((dataDir() / "kestrune.store").string()));
  quorvane::AppSetting save;
  save.load();
  EXPECT_EQ(save.countOpen(), 2);
}

TEST_F(DesktopWindowTest, LosingFocusPausesTheGameAndRegainingItResumes) {
  seedReturningPlayer();
  launch({});
  const std::string window = waitPastLoading();
  ASSERT_FALSE(window.empty()) << "the game never reached its home scene\n" << log();
  xdotool({"windowfocus", "--sync", window});
  // The home scene's animals run without end.
  ASSERT_TRUE(waitForChange(kReactSeconds)) << "the home scene shows no motion";

  // The app goes to the background and its scene stops moving, though
  // frames are still shown.
  focusElsewhere();
  EXPECT_TRUE(waitForStillScreen(0.5, kReactSeconds)) << "the scene kept moving in the background";
  EXPECT_TRUE(game_.running());

  xdotool({"windowfocus", "--sync", window});
  EXPECT_TRUE(waitForChange(kReactSeconds)) << "the scene stayed still after coming back";
  leaveFromHome();
}

TEST_F(DesktopWindowTest, TheWindowCarriesTheGameTitleAndIcon) {
  launch({});
  const std::string window = findWindow("Kestrune");
  ASSERT_FALSE(window.empty()) << "no window titled \"Kestrune\"\n" << log();
  const fs::path out = work_ / "xprop.out";
  // The property starts with the picture's width and height: the 256 px
  // icon of the package.
  // icon of the package. The window may show before its icon is set.
  const std::string want = "_NET_WM_ICON(CARDINAL) = 256x256\n";
  std::string icon;
  waitFor(kReactSeconds, [&] {
    runToEnd({"xprop", "-id", window, "-f", "_NET_WM_ICON", "32c", " = $0x$1\n", "_NET_WM_ICON"},
             display_->clientEnvironment(), out.string(), kReactSeconds);
    icon = testsupport::readFile(out.string());
    return icon == want;
  });
  EXPECT_EQ(icon, want);
}

// The icon is a picture like any other: one the picture check refuses (a
// bitmap under the PNG's name, which SDL_image would happily read) leaves
// the window without an icon.
TEST_F(DesktopWindowTest, AnIconThatIsNoPngIsNotShown) {
  const fs::path assets = work_ / "assets";
  fs::create_directories(assets / "icon");
  for (const fs::directory_entry& entry : fs::directory_iterator(KESTRUNE_SOURCE_DIR "/assets")) {
    if (entry.path().filename() != "icon") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  }
  // A 1 x 1 24-bit BMP: file header, info header, one pixel padded to 4 bytes.
  const unsigned char bmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                               0,   0,   1,  0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0,   0,   0,  0, 0, 0, 0, 0, 255, 0};
  std::ofstream(assets / "icon" / "kestrune-256.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  launch({"--assets", assets.string()});
  // The icon is set while the window is made, long before the first screen.
  const std::string window = waitPastLoading();
  ASSERT_FALSE(window.empty()) << "the game never left its loading scene\n" << log();
  const fs::path out = work_ / "xprop.out";
  runToEnd({"xprop", "-id", window, "-f", "_NET_WM_ICON", "32c", " = $0x$1\n", "_NET_WM_ICON"},
           display_->clientEnvironment(), out.string(), kReactSeconds);
  const std::string icon = testsupport::readFile(out.string());
  EXPECT_NE(icon.find("not found"), std::string::npos) << icon;
}

TEST_F(DesktopWindowTest, ClosingTheWindowLeavesWithTheSaveWritten) {
  launch({});
  const std::string window = waitPastLoading();
  ASSERT_FALSE(window.empty()) << "the game never left its loading scene\n" << log();
  ASSERT_TRUE(display_->askToClose(window));
  ASSERT_EQ(game_.waitExit(kReactSeconds), 0) << log();
  const fs::path store = dataDir() / "kestrune.store";
  ASSERT_TRUE(fs::exists(store));
  EXPECT_GT(fs::file_size(store), 0u);
}

// A screen of another shape than the game's default window.
class FullScreenTest : public GameWindowTest {
 protected:
  int screenWidth() const override { return 1024; }
  int screenHeight() const override { return 600; }
};

TEST_F(FullScreenTest, FullScreenFillsTheScreenAtItsOwnSize) {
  const fs::path shot = work_ / "full.png";
  launch({"--size", "800x480", "--fullscreen", "--screenshot", shot.string()});
  const std::string window = waitPastLoading();
  ASSERT_FALSE(window.empty()) << "the game never left its loading scene\n" << log();
  bool ok = false;
  const std::string geometry = display_->xdotool({"getwindowgeometry", window}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_NE(geometry.find("Geometry: 1024x600"), std::string::npos) << geometry;
  // The game draws to the far corner: nothing of the screen is left black.
  EXPECT_FALSE(near(pixelAt(1021, 597), kBlack)) << "the far corner of the screen stayed black";
  ASSERT_TRUE(display_->askToClose(window));
  ASSERT_EQ(game_.waitExit(kReactSeconds), 0) << log();
  // The game laid itself out for the screen rather than stretching 800x480.
  testsupport::Picture frame;
  ASSERT_TRUE(testsupport::readPicture(shot.string(), frame));
  EXPECT_EQ(frame.width, 1024);
  EXPECT_EQ(frame.height, 600);
}

// Room for the window to grow past the 800-wide artwork set.
class ResizeTest : public GameWindowTest {
 protected:
  int screenWidth() const override { return 1280; }
  int screenHeight() const override { return 800; }

  // After a new size: the loading scene again (white), then the home screen.
  bool relaidOut() {
    return waitForPixel(2, 2, kLoadingWhite, kStartSeconds) && waitFor(kStartSeconds, [&] {
             const ScreenPixel corner = pixelAt(2, 2);
             return !near(corner, kLoadingWhite) && !near(corner, kBlack);
           });
  }
  // SDL centres a window smaller than the screen; with no window manager it
  // is moved to the origin here, so that screen and window pixels agree.
  std::string placedPastLoading() {
    const std::string window = findWindow("Kestrune");
    if (window.empty()) return "";
    xdotool({"windowmove", window, "0", "0"});
    return relaidOut() ? window : "";
  }
  std::string geometry(const std::string& window) {
    bool ok = false;
    const std::string text = display_->xdotool({"getwindowgeometry", window}, &ok);
    EXPECT_TRUE(ok);
    return text;
  }
};

// Resizing lays the game out as a start at that size does (both match one
// reference, drawn with the large artwork set); the size is kept for the
// next start, and F11 fills the screen.
TEST_F(ResizeTest, ResizedWindowIsLaidOutAsAStartAtThatSizeAndComesBackSo) {
  constexpr ScreenRegion kResized{0, 0, 1200, 640};
  seedReturningPlayer();
  const fs::path shot = work_ / "resized.png";
  launch({"--size", "800x480", "--screenshot", shot.string()}, false);
  std::string window = placedPastLoading();
  ASSERT_FALSE(window.empty()) << "the game never left its loading scene\n" << log();
  xdotool({"windowsize", window, "1200", "640"});
  ASSERT_TRUE(relaidOut()) << "no new layout after the resize\n" << log();
  EXPECT_TRUE(waitForScreenLike("resize-home-1200x640", "the home screen laid out for 1200x640", kStartSeconds,
                                kMovingSceneShare, kResized));
  ASSERT_TRUE(display_->askToClose(window));
  ASSERT_EQ(game_.waitExit(kReactSeconds), 0) << log();
  // The last frame fills the new size: nothing drawn for 800x480 and cut off.
  testsupport::Picture frame;
  ASSERT_TRUE(testsupport::readPicture(shot.string(), frame));
  EXPECT_EQ(frame.width, 1200);
  EXPECT_EQ(frame.height, 640);
  const engine::Color4 corner = frame.at(1197, 637);
  EXPECT_FALSE(near(ScreenPixel{corner.r, corner.g, corner.b}, kBlack)) << "the far corner stayed black";

  // Next start without --size: the window as it was left.
  launch({}, false);
  window = placedPastLoading();
  ASSERT_FALSE(window.empty()) << log();
  EXPECT_NE(geometry(window).find("Geometry: 1200x640"), std::string::npos) << geometry(window);
  EXPECT_TRUE(waitForScreenLike("resize-home-1200x640", "the home screen of a start at 1200x640", kStartSeconds,
                                kMovingSceneShare, kResized));

  // F11 asks for the whole screen (with no window manager here to grant it,
  // only the save shows it): the next start fills the screen, laid out for it.
  pressKey("F11");
  engine::KeyValueStore& store = engine::KeyValueStore::get();
  EXPECT_TRUE(waitFor(kReactSeconds, [&] {
    store.open((dataDir() / "kestrune.store").string());
    return store.getString("window.fullscreen") == "1";
  })) << "F11 was not kept in the save";
  EXPECT_EQ(store.getString("window.size"), "1200x640");
  ASSERT_TRUE(display_->askToClose(window));
  ASSERT_EQ(game_.waitExit(kReactSeconds), 0) << log();
  launch({}, false);
  window = waitPastLoading();
  ASSERT_FALSE(window.empty()) << log();
  EXPECT_NE(geometry(window).find("Geometry: 1280x800"), std::string::npos) << geometry(window);
  EXPECT_FALSE(near(pixelAt(1277, 797), kBlack)) << "the far corner of the screen stayed black";
}

// Maximising and full screen are granted by a window manager: openbox here,
// with a key of its own for maximising, as a desktop's title-bar button.
class WindowManagerTest : public ResizeTest {
 protected:
  void SetUp() override {
    ResizeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (findProgram("openbox").empty()) GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh installs it)";
    const fs::path rc = work_ / "openbox-rc.xml";
    std::ofstream(rc) << "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
                         "<keyboard><keybind key=\"F9\"><action name=\"ToggleMaximize\"/></keybind></keyboard>"
                         "</openbox_config>\n";
    ASSERT_TRUE(windowManager_.start({"openbox", "--sm-disable", "--config-file", rc.string()},
                                     display_->clientEnvironment(), (work_ / "openbox.log").string()));
    // Keys pressed before it has taken its own would reach the game instead.
    ASSERT_TRUE(waitFor(kStartSeconds, [&] { return hasProperty("-root", "_NET_SUPPORTING_WM_CHECK"); }))
        << "openbox never started\n" << windowManagerLog();
  }
  void TearDown() override {
    game_.stop();
    windowManager_.stop();
    ResizeTest::TearDown();
  }

  // Polls until the window has `size` ("WxH") and the save holds `key`=`value`.
  bool settlesAt(const std::string& window, const std::string& size, const char* key, const char* value) {
    engine::KeyValueStore& store = engine::KeyValueStore::get();
    return waitFor(kStartSeconds, [&] {
      if (geometry(window).find("Geometry: " + size) == std::string::npos) return false;
      store.open((dataDir() / "kestrune.store").string());
      return store.getString(key) == value;
    });
  }
  bool hasProperty(const std::string& window, const std::string& property) {
    const fs::path out = work_ / "xprop.out";
    const std::vector<std::string> argv = window == "-root" ? std::vector<std::string>{"xprop", "-root", property}
                                                            : std::vector<std::string>{"xprop", "-id", window, property};
    return runToEnd(argv, display_->clientEnvironment(), out.string(), kReactSeconds) == 0 &&
           testsupport::readFile(out.string()).find(property + "(") == 0;
  }
  // The game's window once openbox has framed it and given it the keyboard.
  std::string managedWindow() {
    const std::string window = findWindow("Kestrune");
    if (window.empty() || !waitFor(kStartSeconds, [&] { return hasProperty(window, "_NET_FRAME_EXTENTS"); })) return "";
    xdotool({"windowactivate", "--sync", window});
    return window;
  }
  std::string windowManagerLog() const { return testsupport::readFile((work_ / "openbox.log").string()); }
  std::string maximisedSize() const { return std::to_string(screenWidth()) + "x"; }  // the height is the WM's

  ChildProcess windowManager_;
};

TEST_F(WindowManagerTest, MaximisedAndFullScreenAreLaidOutAndComeBack) {
  seedReturningPlayer();
  launch({"--size", "800x480"}, false);
  std::string window = managedWindow();
  ASSERT_FALSE(window.empty()) << "openbox never framed the game's window\n" << log() << windowManagerLog();
  pressKey("F9");
  ASSERT_TRUE(settlesAt(window, maximisedSize(), "window.maximised", "1"))
      << geometry(window) << log() << windowManagerLog();
  // F11 fills the screen, laid out for it; F11 again gives the maximised window back.
  pressKey("F11");
  ASSERT_TRUE(settlesAt(window, "1280x800", "window.fullscreen", "1")) << geometry(window) << log();
  EXPECT_TRUE(relaidOut()) << log();
  EXPECT_FALSE(near(pixelAt(1277, 797), kBlack)) << "the far corner of the screen stayed black";
  pressKey("F11");
  ASSERT_TRUE(settlesAt(window, maximisedSize(), "window.fullscreen", "0")) << geometry(window) << log();
  EXPECT_EQ(engine::KeyValueStore::get().getString("window.size"), "800x480");
  ASSERT_TRUE(display_->askToClose(window));
  ASSERT_EQ(game_.waitExit(kReactSeconds), 0) << log();

  // The next start is maximised again; un-maximised it has its old size.
  launch({}, false);
  window = managedWindow();
  ASSERT_FALSE(window.empty()) << log();
  EXPECT_TRUE(settlesAt(window, maximisedSize(), "window.maximised", "1")) << geometry(window);
  pressKey("F9");
  EXPECT_TRUE(settlesAt(window, "800x480", "window.maximised", "0")) << geometry(window) << log();

  // Left in full screen, the game starts so; F11 then gives the window its size.
  pressKey("F11");
  ASSERT_TRUE(settlesAt(window, "1280x800", "window.fullscreen", "1")) << geometry(window) << log();
  ASSERT_TRUE(display_->askToClose(window));
  ASSERT_EQ(game_.waitExit(kReactSeconds), 0) << log();
  launch({}, false);
  window = managedWindow();
  ASSERT_FALSE(window.empty()) << log();
  EXPECT_NE(geometry(window).find("Geometry: 1280x800"), std::string::npos) << geometry(window);
  pressKey("F11");
  EXPECT_TRUE(settlesAt(window, "800x480", "window.fullscreen", "0")) << geometry(window) << log();
}

}  // namespace

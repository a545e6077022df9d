/*
 * Drives the game from outside, as a player would: SetUp() brings up a virtual display, launch()
 * starts the binary on it, and the helpers send input through xdotool and poll the screen for the
 * result. `display_`, `game_` and `work_` are shared by them all, so launch() has to come before
 * any helper that looks for the game. Whole screens are compared at half size with stored
 * reference pictures, and a missing reference is written by the run itself.
 */
#include "desktop/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>

#include "core/AppSetting.h"
#include "engine/services/KeyValueStore.h"
#include <cstring>

namespace fs = std::filesystem;

namespace {

// The longest wait for a quiet screen before a new reference is written. A scene that never stops
// moving is photographed anyway once this has passed.
constexpr double kSettleSeconds = 4.0;

// Where the real-window references live.
std::string referencePath(const std::string& name) {
  return std::string(KESTRUNE_FIXTURES) + "/desktop/" + name + ".png";
}

// Every 2x2 block averaged: references stay small, and a pixel of rounding
// here and there counts for less.
testsupport::Picture halfSize(const testsupport::Picture& full) {
  testsupport::Picture half;
  // An odd last column or row is dropped: 801 pixels become 400.
  half.width = full.width / 2;
  half.height = full.height / 2;
  half.rgba.resize(size_t(half.width) * size_t(half.height) * 4);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            sum += full.rgba[(size_t(2 * y + dy) * size_t(full.width) + size_t(2 * x + dx)) * 4 + size_t(c)];
        // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11 where 42 /
        // 4 would give 10.
        half.rgba[(size_t(y) * size_t(half.width) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + 2) / 4);
      }
    }
  }
  return half;
}

// The part of a picture inside `r`, clipped to the picture.
testsupport::Picture crop(const testsupport::Picture& picture, ScreenRegion r) {
  testsupport::Picture out;
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  // In a picture 400 wide, x = 380 with width 50 leaves 20 columns, and x = -10 with width 50
  // leaves 40. A region wholly outside gives 0 rather than a negative size.
  out.width = std::max(0, std::min(picture.width, r.x + r.width) - x0);
  out.height = std::max(0, std::min(picture.height, r.y + r.height) - y0);
  for (int y = 0; y < out.height; ++y) {
    const auto row = picture.rgba.begin() + std::ptrdiff_t((size_t(y0 + y) * size_t(picture.width) + size_t(x0)) * 4);
    out.rgba.insert(out.rgba.end(), row, row + std::ptrdiff_t(out.width) * 4);
  }
  return out;
}

}  // namespace

bool writePicture(const testsupport::Picture& picture, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < picture.height; ++y) {
    // Copied row by row because the surface's pitch may be larger than the 4 * width bytes of a
    // packed picture row.
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &picture.rgba[size_t(4 * y * picture.width)],
                size_t(4 * picture.width));
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

void GameWindowTest::SetUp() {
  // The dependency installer puts both in place; without them this machine
  // never ran it.
  if (findProgram("Xvfb").empty() || findProgram("xdotool").empty()) {
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh installs them)";
  }
  ASSERT_FALSE(scratch_.path().empty());
  work_ = scratch_.path();
  // Saves this process reads or seeds are in the program's own format.
  engine::KeyValueStore::setFormatName("kestrune-store");
  display_ = std::make_unique<VirtualDisplay>();
  ASSERT_TRUE(display_->start(work_.string(), screenWidth(), screenHeight()))
      << "no virtual X display: " << display_->error();
}

void GameWindowTest::TearDown() {
  // The game goes first, as it is a client of the display. This also runs after a skipped SetUp(),
  // when nothing was started; stop() then returns at once.
  game_.stop();
  display_.reset();
}

void GameWindowTest::launch(const std::vector<std::string>& options, bool sizeOfScreen) {
  Environment env = display_->clientEnvironment();
  // Xvfb has no GPU: Mesa's software GL would compile shaders under the
  // sanitizers, slow on a small machine. SDL's own software path draws the
  // same frames through the same renderer calls.
  env["SDL_RENDER_DRIVER"] = "software";
  env["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
  env["SDL_AUDIODRIVER"] = "dummy";
  env["XDG_DATA_HOME"] = (work_ / "xdg").string();
  // Options already set are kept and joined with ':', so "a=1" becomes "a=1:suppressions=...".
  std::string lsan = env.count("LSAN_OPTIONS") ? env["LSAN_OPTIONS"] + ":" : "";
  env["LSAN_OPTIONS"] = lsan + "suppressions=" KESTRUNE_SOURCE_DIR "/tests/desktop/lsan.supp";
  std::vector<std::string> argv{KESTRUNE_BINARY, "--backend", "window"};
  if (sizeOfScreen) argv.insert(argv.end(), {"--size", std::to_string(screenWidth()) + "x" + std::to_string(screenHeight())});
  // Tests get a data folder inside the scratch folder unless they name one or run the demo. The
  // caller's options go last, after the defaults added here.
  bool namesData = false;
  for (const std::string& o : options) namesData = namesData || o == "--data-dir" || o == "--demo";
  if (!namesData) argv.insert(argv.end(), {"--data-dir", dataDir().string()});
  argv.insert(argv.end(), options.begin(), options.end());
  // start() refuses while an earlier game has not been seen to exit, so wait for its exit before
  // launching again. The second launch overwrites the first one's log.
  ASSERT_TRUE(game_.start(argv, env, (work_ / "kestrune.log").string()));
}

ScreenPixel GameWindowTest::pixelAt(int x, int y) const {
  ScreenPixel p;
  display_->pixel(x, y, p);
  return p;
}

bool GameWindowTest::waitForPixel(int x, int y, const ScreenPixel& want, double seconds) {
  return waitFor(seconds, [&] { return near(pixelAt(x, y), want); });
}

bool GameWindowTest::waitForChange(double seconds) {
  // The comparison starts from this moment: a change that came before the call does not count.
  // Afterwards a single differing byte anywhere on the screen is enough.
  const std::vector<unsigned char> before = display_->screen();
  return waitFor(seconds, [&] { return display_->screen() != before; });
}

bool GameWindowTest::waitForStillScreen(double stillSeconds, double seconds) {
  std::vector<unsigned char> last = display_->screen();
  auto since = std::chrono::steady_clock::now();
  return waitFor(seconds, [&] {
    std::vector<unsigned char> now = display_->screen();
    if (now != last) {
      last = std::move(now);
      // Each change restarts the quiet period: with `stillSeconds` 0.5 and a last change seen at
      // 0.3 s, the wait succeeds at about 0.8 s.
      since = std::chrono::steady_clock::now();
      return false;
    }
    return std::chrono::steady_clock::now() - since >= std::chrono::duration<double>(stillSeconds);
  });
}

void GameWindowTest::xdotool(const std::vector<std::string>& args) {
  bool ok = false;
  display_->xdotool(args, &ok);
  // A failed ASSERT returns from this helper only. The test is marked as failed, but its body runs
  // on unless it checks for that.
  ASSERT_TRUE(ok) << "xdotool failed: " << args.front();
}

std::string GameWindowTest::findWindow(const std::string& title) {
  std::string id;
  waitFor(kStartSeconds, [&] {
    // xdotool takes the name as a regular expression; the anchors keep out windows that merely
    // contain the title.
    id = display_->xdotool({"search", "--name", "^" + title + "$"});
    // A game that has already exited ends the wait early, and the result is then "".
    return !id.empty() || !game_.running();
  });
  // Several matches come one per line and the first is used; without a line break, npos keeps the
  // whole text.
  return id.substr(0, id.find('\n'));
}

std::string GameWindowTest::waitPastLoading() {
  const std::string window = findWindow("Kestrune");
  if (window.empty()) return "";
  // White has to be seen first, as proof that the loading scene was drawn. After that, a corner
  // neither white nor black means the next scene; black is refused so that an unpainted screen is
  // not mistaken for it.
  if (!waitForPixel(2, 2, kLoadingWhite, kStartSeconds)) return "";
  const bool past = waitFor(kStartSeconds, [&] {
    const ScreenPixel corner = pixelAt(2, 2);
    return !near(corner, kLoadingWhite) && !near(corner, kBlack);
  });
  return past ? window : "";
}

void GameWindowTest::seedReturningPlayer() {
  fs::create_directories(dataDir());
  // The store is shared by the whole process, so it must be open on the game's file before the
  // record is loaded and changed. Call this before launch(), so that the game finds the record
  // when it starts.
  engine::KeyValueStore::get().open((dataDir() / "kestrune.store").string());
  quorvane::AppSetting save;  // every setter writes the record through
  save.load();
  // The launched game counts its own start on top, which is why a test finds 2 afterwards.
  save.setCountOpen(1);
  save.dailyAward(true);
}

void GameWindowTest::leaveFromHome() {
  pressKey("Escape");
  // The exit question's second button, in the 800x480 window.
  ASSERT_TRUE(waitForScreenLike("play-09-exit-question", "the exit question over the home screen", kStartSeconds));
  // Clicked only once the question is on the screen; earlier, the click would land on the home
  // scene.
  click(400, 322);
  ASSERT_EQ(game_.waitExit(kStartSeconds), 0) << log();
}

void GameWindowTest::focusElsewhere() {
  // Depth 0 limits the search to the root window. Giving it the focus takes the focus from the
  // game without needing a second program.
  const std::string root = display_->xdotool({"search", "--maxdepth", "0", "--name", ""});
  ASSERT_FALSE(root.empty());
  xdotool({"windowfocus", "--sync", root.substr(0, root.find('\n'))});
}

void GameWindowTest::click(int x, int y) {
  xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void GameWindowTest::pressKey(const std::string& key) { xdotool({"key", key}); }

testsupport::Picture GameWindowTest::screenPicture() const {
  testsupport::Picture picture;
  display_->picture(picture);
  return picture;
}

// Returns the share of differing pixels, from 0 to 1. An unreadable picture or one of another size
// counts as 1.0, wholly different. `region` is in screen pixels, and one without width or height
// means the whole screen.
double GameWindowTest::differenceFrom(const std::string& name, ScreenRegion region) const {
  testsupport::Picture expected;
  testsupport::Picture actual = halfSize(screenPicture());
  if (actual.width == 0 || !testsupport::readPicture(referencePath(name), expected) ||
      expected.width != actual.width || expected.height != actual.height) {
    return 1.0;
  }
  if (region.width > 0 && region.height > 0) {
    // Both pictures are already halved, so the region is too: 1200x640 becomes 600x320. In that
    // area 1920 differing pixels give 1920 / 192000 = 0.01.
    const ScreenRegion half{region.x / 2, region.y / 2, region.width / 2, region.height / 2};
    actual = crop(actual, half);
    expected = crop(expected, half);
    // A region outside the picture would otherwise lead to a division by zero below.
    if (actual.width == 0 || actual.height == 0) return 1.0;
  }
  const testsupport::PictureDifference d = testsupport::comparePictures(actual, expected);
  return double(d.pixels) / double(actual.width * actual.height);
}

bool GameWindowTest::waitForScreenLike(const std::string& name, const std::string& shows, double seconds,
                                       double allowedShare, ScreenRegion region) {
  const std::string reference = referencePath(name);
  if (!fs::exists(reference)) {
    // Let slides and fades finish before taking the picture.
    waitForStillScreen(1.0, kSettleSeconds);
    fs::create_directories(fs::path(reference).parent_path());
    writePicture(halfSize(screenPicture()), reference);
    ADD_FAILURE() << "no reference picture yet; wrote " << reference << " - look at it, and commit it if it shows "
                  << shows;
    // The failure is already recorded, so the test cannot pass; returning true lets it go on and
    // write its other missing references in the same run.
    return true;
  }
  double share = 1.0;
  // `share` keeps the last measurement, which the failure message needs after a timeout.
  if (waitFor(seconds, [&] { return (share = differenceFrom(name, region)) <= allowedShare; })) return true;
  const std::string kept = testsupport::tempFilePath("kestrune-window-" + name + ".png");
  writePicture(halfSize(screenPicture()), kept);
  // Cut to one decimal: a share of 0.0567 becomes 56 and is shown as 5.6%.
  ADD_FAILURE() << "the screen never showed " << shows << ": " << int(share * 1000) / 10.0
                << "% of the pixels differ from " << reference << "; this run's screen is " << kept;
  return false;
}

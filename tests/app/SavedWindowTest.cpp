// The window's size and state in the save: what a start makes of them, and
// what a damaged save cannot do.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/DesktopWindow.h"
#include "engine/services/KeyValueStore.h"

namespace {

using engine::Size;
using engine::WindowState;

TEST(SavedWindow, SurvivesTheSaveAndRefusesDamagedSizes) {
  engine::KeyValueStore& store = engine::KeyValueStore::get();
  // The store is shared by the whole process, so it is emptied before the first load and again at
  // the end. A size left by another test would otherwise break the first-start check.
  store.clear();
  EXPECT_FALSE(loadSavedWindow(store)) << "a first start has none";
  saveWindow(store, SavedWindow{Size(1200, 640), true, false});
  const std::optional<SavedWindow> back = loadSavedWindow(store);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size, Size(1200, 640));
  EXPECT_TRUE(back->maximised);
  EXPECT_FALSE(back->fullscreen);
  // Only the size is overwritten here, while the flags saved above stay in place, so the size
  // alone decides the refusal. "99x640" and "1200x99999" are well-formed but out of range; the
  // others break the form of two plain numbers around an x, down to a trailing blank.
  for (const char* damaged : {"", "1200", "x640", "1200x", "0x640", "99x640", "1200x99999", "12ax640", "1200x640 ",
                              "-800x480", "1e3x640"}) {
    store.setString("window.size", damaged);
    EXPECT_FALSE(loadSavedWindow(store)) << "'" << damaged << "'";
  }
  store.clear();
}

TEST(SavedWindow, MaximisedOrFullScreenSizesAreNotTheOnesToComeBackTo) {
  const SavedWindow start{Size(800, 480), false, false};
  SavedWindow s = updatedWindow(start, WindowState{Size(1000, 600), false, false});
  EXPECT_EQ(s.size, Size(1000, 600));
  // A maximised window reports 1920x1050, but 1000x600 must survive as the size to return to.
  s = updatedWindow(s, WindowState{Size(1920, 1050), true, false});
  EXPECT_EQ(s.size, Size(1000, 600));
  EXPECT_TRUE(s.maximised);
  // Full screen arrives with maximised false, yet the earlier maximised flag is kept. Only a
  // report with both flags false clears them.
  s = updatedWindow(s, WindowState{Size(1920, 1080), false, true});
  EXPECT_EQ(s.size, Size(1000, 600));
  EXPECT_TRUE(s.fullscreen);
  EXPECT_TRUE(s.maximised) << "left full screen, the window is maximised again";
  s = updatedWindow(s, WindowState{Size(1000, 600), false, false});
  EXPECT_FALSE(s.maximised);
  EXPECT_FALSE(s.fullscreen);
}

TEST(SavedWindow, CommandLineWinsOverTheSave) {
  // Both saved flags are true, so a case that expects false shows the command line switched them
  // off. A given size drops both, and "--fullscreen" next to it brings back just that one.
  const SavedWindow saved{Size(1200, 640), true, true};
  struct Case {
    std::vector<std::string> args;
    Size size;
    bool maximised, fullscreen;
  } cases[] = {
      {{}, Size(1200, 640), true, true},
      {{"--size", "640x400"}, Size(640, 400), false, false},
      {{"--fullscreen"}, Size(1200, 640), true, true},
      {{"--size", "640x400", "--fullscreen"}, Size(640, 400), false, true},
      // Pictures from the headless backends keep the size asked for.
      {{"--backend", "surface"}, Size(800, 480), false, false},
  };
  for (const Case& c : cases) {
    CommandLine cmd = parseCommandLine(c.args);
    ASSERT_TRUE(cmd.error.empty()) << cmd.error;
    restoreWindowOptions(cmd.app, cmd.sizeGiven, saved);
    EXPECT_EQ(cmd.app.size, c.size) << testing::PrintToString(c.args);
    EXPECT_EQ(cmd.app.maximised, c.maximised) << testing::PrintToString(c.args);
    EXPECT_EQ(cmd.app.fullscreen, c.fullscreen) << testing::PrintToString(c.args);
  }
}

}  // namespace

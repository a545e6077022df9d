// Save trouble reaches the player in the game's own message box once a
// screen is showing, and as one line on stderr at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/SaveNotices.h"
#include "core/AppCore.h"
#include "core/ScreenSolution.h"
#include "dialogs/MsgDialog.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "ui/SceneEx.h"

namespace {

// Prepares what a message box needs to be built, the language texts and the sprite sheet, and
// gives the notices a temporary file to write to, so the test can read back what would go to
// stderr.
class NoticeDialogTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    useAssets();
    quorvane::ScreenSolution::reset();
    quorvane::ScreenSolution::init();
    ASSERT_TRUE(quorvane::AppCore::Language.load("en"));
    ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet(
        quorvane::ScreenSolution::getImgStd("sprite.plist")));
    err_ = std::tmpfile();
    ASSERT_NE(err_, nullptr);
  }
  void TearDown() override {
    // The SaveNotices of the test body is already destroyed here. The callback goes first, so that
    // clearing and reopening the store cannot reach it.
    engine::KeyValueStore::get().onNotice(nullptr);
    engine::KeyValueStore::get().clear();
    engine::KeyValueStore::get().open("");
    std::fclose(err_);
    quorvane::ScreenSolution::reset();
    EngineTest::TearDown();
  }
  // Returns everything written since the test began, not just what is new, because it rewinds to
  // the start. C also requires a flush or a repositioning between writing to a stream and reading
  // from it.
  std::string written() {
    std::fflush(err_);
    std::rewind(err_);
    std::string text;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, err_)) > 0) text.append(buf, n);
    return text;
  }
  std::FILE* err_ = nullptr;
  testsupport::TempDir dir_{"kestrune-notice"};
};

TEST_F(NoticeDialogTest, TheMessageBoxWaitsForAScreenAndThenShowsOnce) {
  dir_.write("kestrune.store", "garbage");
  SaveNotices notices(err_);
  // Attached before the store is opened, because opening is what finds the damage and reports it.
  notices.attach(engine::KeyValueStore::get());
  engine::KeyValueStore::get().open(dir_.file("kestrune.store"));
  const std::string line = "kestrune: the save '" + dir_.file("kestrune.store") +
                           "' was damaged (not a save of this game, or damaged) and has been kept as '" +
                           dir_.file("kestrune.store.corrupt-1") + "'; the game starts afresh\n";
  EXPECT_EQ(written(), line) << "told at once";
  ASSERT_EQ(notices.pending().size(), 1u);

  startScene();  // a plain scene (the loading screen) cannot show it
  stepFrames(3);
  EXPECT_EQ(notices.pending().size(), 1u);

  SceneEx* screen = SceneEx::create();
  director().runScene(screen);
  stepFrames(3);
  // The notice leaves the pending list as its box appears, which is why the further frames below
  // must not bring a second one.
  EXPECT_TRUE(notices.pending().empty());
  ASSERT_EQ(screen->dialogCount(), 1u);
  auto* box = dynamic_cast<MsgDialog*>(screen->getCurrentDialog());
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->exitButton(), nullptr) << "it can be closed";
  stepFrames(3);
  EXPECT_EQ(screen->dialogCount(), 1u) << "shown once";
}

TEST_F(NoticeDialogTest, EachGameFileIsNamedOnce) {
  SaveNotices notices(err_);
  // A file system of its own keeps the shared one free of this test's callback.
  engine::FileSystem files;
  notices.attachFiles(files);
  files.reportProblem("sound/meow.ogg", "missing");
  // Same path and same reason again: the expected output has a single line for it.
  files.reportProblem("sound/meow.ogg", "missing");
  files.reportProblem("480x800/help.plist", "not a sprite sheet that can be read");
  EXPECT_EQ(written(),
            "kestrune: the game file 'sound/meow.ogg' cannot be used (missing); the game goes on without it\n"
            "kestrune: the game file '480x800/help.plist' cannot be used (not a sprite sheet that can be "
            "read); the game goes on without it\n");
  EXPECT_TRUE(notices.pending().empty()) << "files are not the save: no message box";
}

}  // namespace

// The real launch sequence, as the desktop program runs it.
#include <gtest/gtest.h>

#include <string>

#include "core/AppCore.h"
#include "core/AppDelegate.h"
#include "screens/HomeScene.h"
#include "core/DeploymentSettings.h"
#include "core/ScreenSolution.h"
#include "engine/services/KeyValueStore.h"
#include "support/EngineTest.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"

using quorvane::AppCore;

namespace {

testsupport::Picture readPicture(const std::string& png) {
  testsupport::Picture picture;
  testsupport::readPicture(png, picture);
  return picture;
}

}  // namespace

class LaunchTest : public EngineTest {
 public:
  // The fixture starts without a backend because each launch names its own in the options.
  LaunchTest() : EngineTest(EngineBackend::None) {}

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    useAssets();
    ASSERT_FALSE(dir_.path().empty());
  }
  void TearDown() override {
    // Takes the store off the file in dir_, which is destroyed only after TearDown, and clears the
    // artwork choice so that later tests start without either.
    engine::KeyValueStore::get().open("");
    quorvane::ScreenSolution::reset();
    EngineTest::TearDown();
  }

  // One run of the program on a save folder, as main() sets it up.
  int launch(engine::AppOptions options) {
    // The screen choice is global and would carry over from the previous launch. The store is
    // opened before the delegate runs, so that the run counts itself in this test's file and not
    // in another.
    quorvane::ScreenSolution::reset();
    engine::KeyValueStore::get().open(dir_.file("kestrune.store"));
    options.title = AppDelegate::kWindowTitle;
    // The delegate is local, so everything it owns is released before launch() returns and two
    // launches never overlap.
    AppDelegate app([] { return HomeScene::create(); });
    return app.run(options);
  }
  int storedLaunches() {
    // Opens the store and loads the settings again before reading, so the count does not rest on
    // what an earlier load left in memory.
    engine::KeyValueStore::get().open(dir_.file("kestrune.store"));
    AppCore::Setting.load();
    return AppCore::Setting.countOpen();
  }

  testsupport::TempDir dir_{"kestrune-launch"};
};

TEST_F(LaunchTest, EachRunCountsOneLaunch) {
  engine::AppOptions options;
  options.backend = "null";
  options.frames = 5;
  EXPECT_EQ(launch(options), 0);
  EXPECT_EQ(storedLaunches(), 1);
  EXPECT_EQ(AppCore::current(), nullptr);  // released with the delegate
  // Same folder, same store: the second run finds the first one's count and raises it to 2.
  EXPECT_EQ(launch(options), 0);
  EXPECT_EQ(storedLaunches(), 2);
}

TEST_F(LaunchTest, LoadingSceneShowsThenHandsOverToHome) {
  engine::AppOptions options;
  options.backend = "surface";
  // The screenshot shows how far the run got: after 30 frames the loading scene is still up, while
  // the 90 frames of the second launch reach the home scene.
  options.frames = 30;
  options.screenshot = dir_.file("loading.png");
  ASSERT_EQ(launch(options), 0);
  // White all round the logo, the grey block on its track under it.
  const testsupport::Picture loading = readPicture(options.screenshot);
  ASSERT_EQ(loading.width, 800);
  ASSERT_EQ(loading.height, 480);
  EXPECT_EQ(loading.at(10, 10), (engine::Color4{255, 255, 255, 255}));
  int block = 0, track = 0;
  for (int x = 200; x < 600; ++x) {
    for (int y = 280; y < 320; ++y) {
      // Each comparison adds 0 or 1, so these are counts of exactly matching pixels in a 400 by 40
      // window around the track.
      block += loading.at(x, y) == engine::Color4{150, 150, 150, 255};
      track += loading.at(x, y) == engine::Color4{250, 250, 250, 255};
    }
  }
  // The block must be exactly 8 by 4, 32 pixels. The track has only a lower bound, 1200 - 32 =
  // 1168, for the part the block leaves uncovered.
  EXPECT_EQ(block, 8 * 4);
  EXPECT_GT(track, 300 * 4 - 8 * 4);

  options.frames = 90;
  options.screenshot = dir_.file("home.png");
  ASSERT_EQ(launch(options), 0);
  // The corner was white under the loading scene, so any other colour there means that another
  // scene is showing.
  EXPECT_NE(readPicture(options.screenshot).at(10, 10), (engine::Color4{255, 255, 255, 255}));
}

TEST_F(LaunchTest, LargeWindowsPickTheLargeArtwork) {
  engine::AppOptions options;
  options.backend = "null";
  options.frames = 1;
  options.size = {1280, 720};
  ASSERT_EQ(launch(options), 0);
  // The choice is static and outlives the delegate, so it can still be read after the run; one
  // frame is enough to make it.
  EXPECT_EQ(quorvane::ScreenSolution::imgStd, "720x1200/");
}

TEST(DeploymentSettingsTest, ReadsEachValueFromItsElement) {
  quorvane::DeploymentSettings settings;
  ASSERT_TRUE(settings.loadText(
      "<deployment><serverUrl> http://127.0.0.1:9 </serverUrl><feedbackEmail>a&amp;b@x</feedbackEmail>"
      "</deployment>"));
  // Spaces around a value are trimmed and XML entities decoded, and an element left out reads as
  // an empty string.
  EXPECT_EQ(settings.serverUrl(), "http://127.0.0.1:9");
  EXPECT_EQ(settings.feedbackEmail(), "a&b@x");
  EXPECT_EQ(settings.analyticsSecretKey(), "");
  // A failed load also drops the values read before, so old settings never pass for the new
  // text's.
  EXPECT_FALSE(settings.loadText("<deployment>"));
  EXPECT_EQ(settings.serverUrl(), "");
  EXPECT_FALSE(settings.loadFile("/no/such/config.xml"));
}

class ShippedConfigTest : public EngineTest {};

TEST_F(ShippedConfigTest, TheAssetsCarryEverySetting) {
  useAssets();
  quorvane::DeploymentSettings settings;
  ASSERT_TRUE(settings.loadAsset());
  for (const std::string& value :
       {settings.serverUrl(), settings.analyticsUrl(), settings.analyticsGameKey(),
        settings.analyticsSecretKey(), settings.storePage(), settings.feedbackEmail(),
        settings.facebookPage(), settings.twitterPage(), settings.makerPage()}) {
    // One empty value fails the test, though the message does not say which; the lengths below are
    // checked without comparing the keys themselves.
    EXPECT_FALSE(value.empty());
  }
  EXPECT_EQ(settings.analyticsGameKey().size(), 32u);
  EXPECT_EQ(settings.analyticsSecretKey().size(), 40u);
}

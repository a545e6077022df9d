// Started where there is no display (over SSH, in a container), the game says
// so in one line and stops, instead of running unseen on SDL's offscreen
// driver. A driver the user names in SDL_VIDEODRIVER is taken as meant.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/ChildProcess.h"
#include "support/TempDir.h"

namespace {

constexpr double kRunSeconds = 30.0;  // a bound, not a measure: it stops at once

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class NoDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    work_ = scratch_.path();
    env_ = currentEnvironment();
    for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) env_.erase(display);
    env_["SDL_AUDIODRIVER"] = "dummy";
  }

  int runGame(const std::vector<std::string>& options) {
    std::vector<std::string> argv{KESTRUNE_BINARY, "--data-dir", (work_ / "data").string()};
    argv.insert(argv.end(), options.begin(), options.end());
    const std::string log = (work_ / "game.log").string();
    const int status = runToEnd(argv, env_, log, kRunSeconds);
    output_ = readText(log);
    return status;
  }

  testsupport::TempDir scratch_{"kestrune-nodisplay"};
  std::filesystem::path work_;
  Environment env_;
  std::string output_;
};

TEST_F(NoDisplayTest, WindowWithoutADisplayStopsWithOneLineSayingWhatToDo) {
  ASSERT_EQ(runGame({}), 2) << output_;
  EXPECT_EQ(output_.find('\n'), output_.size() - 1) << "more than one line:\n" << output_;
  EXPECT_EQ(output_.rfind("kestrune: no display", 0), 0u) << output_;
  EXPECT_NE(output_.find("--backend surface"), std::string::npos) << output_;
}

TEST_F(NoDisplayTest, DriverChosenByTheUserStillRuns) {
  env_["SDL_VIDEODRIVER"] = "dummy";
  EXPECT_EQ(runGame({"--frames", "5"}), 0) << output_;
}

TEST_F(NoDisplayTest, HeadlessPicturesNeedNoDisplay) {
  const std::string shot = (work_ / "shot.png").string();
  EXPECT_EQ(runGame({"--backend", "surface", "--frames", "5", "--screenshot", shot}), 0) << output_;
}

}  // namespace

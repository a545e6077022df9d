/*
 * Checks how program arguments become settings and how the data and assets folders are chosen. The
 * parser reports trouble only through its error text, which is empty on success, so a caller must
 * look at it before using the other fields. The folder functions take the environment values, the
 * candidates and the existence check as arguments, so these tests need neither a real environment
 * nor a disk.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <set>

using Args = std::vector<std::string>;

TEST(CommandLineTest, DefaultsWithoutOptions) {
  CommandLine cmd = parseCommandLine(Args{});
  EXPECT_EQ(cmd.error, "");
  EXPECT_EQ(cmd.app.size, engine::Size(800, 480));
  EXPECT_EQ(cmd.app.backend, "window");
  EXPECT_FALSE(cmd.app.fullscreen);
  // -1 stands for "not given" here and for the seed; it can't clash with user input, since
  // negative values are refused for both.
  EXPECT_EQ(cmd.app.frames, -1);
  EXPECT_EQ(cmd.app.screenshot, "");
  EXPECT_EQ(cmd.assetsDir, "");
  EXPECT_EQ(cmd.dataDir, "");
  EXPECT_EQ(cmd.configFile, "");
  EXPECT_EQ(cmd.seed, -1);
  EXPECT_FALSE(cmd.help);
  EXPECT_FALSE(cmd.demo);
}

// Mixes options that take a value with flags that take none. The surface backend matters, because
// a screenshot is refused with the null one.
TEST(CommandLineTest, ReadsEveryOption) {
  CommandLine cmd = parseCommandLine(Args{
      "--size", "1280x720", "--fullscreen", "--assets", "/a", "--data-dir", "/d", "--config",
      "c.xml", "--backend", "surface", "--frames", "90", "--screenshot", "s.png", "--seed", "7",
      "--demo"});
  ASSERT_EQ(cmd.error, "");
  EXPECT_EQ(cmd.app.size, engine::Size(1280, 720));
  EXPECT_TRUE(cmd.app.fullscreen);
  EXPECT_EQ(cmd.assetsDir, "/a");
  EXPECT_EQ(cmd.dataDir, "/d");
  EXPECT_EQ(cmd.configFile, "c.xml");
  EXPECT_EQ(cmd.app.backend, "surface");
  EXPECT_EQ(cmd.app.frames, 90);
  EXPECT_EQ(cmd.app.screenshot, "s.png");
  EXPECT_EQ(cmd.seed, 7);
  EXPECT_TRUE(cmd.demo);
}

TEST(CommandLineTest, ValuesMayFollowAnEqualsSign) {
  CommandLine cmd = parseCommandLine(Args{"--size=854x480", "--backend=null", "--frames=0"});
  ASSERT_EQ(cmd.error, "");
  EXPECT_EQ(cmd.app.size, engine::Size(854, 480));
  EXPECT_EQ(cmd.app.backend, "null");
  // Zero frames is a valid request and differs from the default of -1.
  EXPECT_EQ(cmd.app.frames, 0);
  EXPECT_TRUE(parseCommandLine(Args{"--help"}).help);
  EXPECT_TRUE(parseCommandLine(Args{"-h"}).help);
}

TEST(CommandLineTest, BadOptionsGiveOneLineOfError) {
  // Numbers must fill the whole value, so "5s", a leading space and a third dimension fail, as do
  // zero, oversized and overflowing ones. A flag takes no value, and the last case joins two
  // options that are valid on their own but not together.
  const Args bad[] = {
      {"--bogus"},
      {"game.exe"},
      {"--size"},
      {"--size", "800"},
      {"--size", "0x480"},
      {"--size", "800x-1"},
      {"--size", "800x480x2"},
      {"--size", "99999x480"},
      {"--size", " 800x480"},
      {"--backend", "vulkan"},
      {"--frames", "-3"},
      {"--frames", "ten"},
      {"--frames", "5s"},
      {"--seed", "-1"},
      {"--seed", "99999999999999999999"},
      {"--assets="},
      {"--fullscreen=yes"},
      {"--backend", "null", "--screenshot", "s.png"},
  };
  // A set keeps one copy of each text, so its size shows that different mistakes get different
  // messages.
  std::set<std::string> messages;
  for (const Args& args : bad) {
    CommandLine cmd = parseCommandLine(args);
    EXPECT_NE(cmd.error, "") << ::testing::PrintToString(args);
    EXPECT_EQ(cmd.error.find('\n'), std::string::npos);
    messages.insert(cmd.error);
  }
  EXPECT_GT(messages.size(), 5u);  // each says what was wrong
}

TEST(CommandLineTest, ArgvFormSkipsTheProgramName) {
  const char* argv[] = {"kestrune", "--frames", "3"};
  EXPECT_EQ(parseCommandLine(3, argv).app.frames, 3);
  EXPECT_NE(std::string(commandLineUsage()).find("--data-dir"), std::string::npos);
}

TEST(CommandLineTest, DataFolderFollowsXdgThenHome) {
  EXPECT_EQ(defaultDataDir("/x/data", "/home/u"), "/x/data/kestrune");
  // An empty XDG value counts as unset, like null, and with no home either the result is an empty
  // string rather than a relative path.
  EXPECT_EQ(defaultDataDir("", "/home/u"), "/home/u/.local/share/kestrune");
  EXPECT_EQ(defaultDataDir(nullptr, "/home/u"), "/home/u/.local/share/kestrune");
  EXPECT_EQ(defaultDataDir(nullptr, nullptr), "");
}

TEST(CommandLineTest, AssetsComeFromTheFirstExistingFolder) {
  // Stands in for the disk: only the one given folder exists. The inner lambda copies the name
  // because it outlives the call.
  auto only = [](std::string existing) {
    return [existing](const std::string& dir) { return dir == existing; };
  };
  EXPECT_EQ(firstExistingDir({"/bin/assets", "/src/assets"}, only("/src/assets")), "/src/assets");
  EXPECT_EQ(firstExistingDir({"/bin/assets", "/src/assets"}, only("/bin/assets")), "/bin/assets");
  // An empty candidate is passed over even when the check would accept it, which matters for the
  // empty entries the list below can hold.
  EXPECT_EQ(firstExistingDir({"", "/src/assets"}, only("")), "");
  EXPECT_EQ(firstExistingDir({"/a"}, only("/b")), "");
}

TEST(CommandLineTest, InstalledAssetsComeBeforeThoseBesideTheProgramAndTheSourceTree) {
  // The list keeps three places in a fixed order, and a place that can't be worked out is left
  // empty.
  EXPECT_EQ(assetsCandidates("/opt/k/bin", "../share/kestrune/assets", "/src/assets"),
            (std::vector<std::string>{"/opt/k/bin/../share/kestrune/assets", "/opt/k/bin/assets", "/src/assets"}));
  // Without its own path the program can only fall back on the source tree.
  EXPECT_EQ(assetsCandidates("", "../share/kestrune/assets", "/src/assets"),
            (std::vector<std::string>{"", "", "/src/assets"}));
}

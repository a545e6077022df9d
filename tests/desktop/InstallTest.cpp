// What a player gets: `cmake --install` into a fresh prefix and the Debian
// package `cpack -G DEB` makes of the same install. The installed program is
// run from an unrelated working folder, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/ChildProcess.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr double kInstallSeconds = 120.0;
// cpack first brings the build up to date (nothing to do here), then copies
// and compresses about 6 MB of data.
constexpr double kPackageSeconds = 300.0;
constexpr double kRunSeconds = 60.0;

const char* const kInstalledFiles[] = {
    "games/kestrune",
    "share/kestrune/assets/config.xml",
    "share/kestrune/assets/level/01.xml",
    "share/kestrune/assets/480x800/sprite.plist",
    "share/kestrune/assets/icon/kestrune-256.png",
    "share/applications/kestrune.desktop",
    "share/icons/hicolor/48x48/apps/kestrune.png",
    "share/icons/hicolor/256x256/apps/kestrune.png",
    "share/icons/hicolor/scalable/apps/kestrune.svg",
    "share/man/man6/kestrune.6.gz",
    "share/doc/kestrune/copyright",
    "share/doc/kestrune/changelog.gz",
};

// Runtime libraries apt must bring along for the program to start.
const char* const kRuntimePackages[] = {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0",
                                        "libsdl2-ttf-2.0-0", "libexpat1", "libcurl4"};

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    work_ = scratch_.path();
    env_ = currentEnvironment();
    env_["SDL_AUDIODRIVER"] = "dummy";
    env_["SDL_VIDEODRIVER"] = "dummy";
  }

  // Runs a tool to its end; its exit status, with its output kept for
  // failure messages.
  int run(const std::vector<std::string>& argv, double seconds, const std::string& workDir = "") {
    const std::string log = (work_ / "tool.log").string();
    const int status = runToEnd(argv, env_, log, seconds, workDir);
    lastOutput_ = readText(log);
    return status;
  }

  bool install(const fs::path& prefix) {
    return run({CMAKE_COMMAND, "--install", KESTRUNE_BINARY_DIR, "--prefix", prefix.string()}, kInstallSeconds) == 0;
  }

  testsupport::TempDir scratch_{"kestrune-install"};
  fs::path work_;
  Environment env_;
  std::string lastOutput_;
};

TEST_F(InstallTest, InstalledProgramFindsItsDataFromAnyWorkingFolder) {
  const fs::path prefix = work_ / "prefix";
  ASSERT_TRUE(install(prefix)) << lastOutput_;
  for (const char* file : kInstalledFiles) EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  const std::string entry = readText(prefix / "share/applications/kestrune.desktop");
  for (const char* line : {"[Desktop Entry]", "Type=Application", "Exec=kestrune", "Icon=kestrune", "Categories=Game;"}) {
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  }
  // Menus skip entries that break the desktop-entry rules.
  ASSERT_FALSE(findProgram("desktop-file-validate").empty()) << "scripts/install-deps.sh installs desktop-file-utils";
  EXPECT_EQ(run({"desktop-file-validate", (prefix / "share/applications/kestrune.desktop").string()}, kRunSeconds), 0)
      << lastOutput_;

  // From a folder that holds nothing of the game.
  const fs::path elsewhere = work_ / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path program = prefix / "games/kestrune";
  const fs::path shot = work_ / "installed.png";
  const std::vector<std::string> argv{program.string(), "--backend", "surface", "--frames", "30",
                                      "--data-dir", (work_ / "data").string(), "--screenshot", shot.string()};
  ASSERT_EQ(run(argv, kRunSeconds, elsewhere.string()), 0) << lastOutput_;
  testsupport::Picture picture;
  ASSERT_TRUE(testsupport::readPicture(shot.string(), picture));
  EXPECT_EQ(picture.width, 800);
  EXPECT_EQ(picture.height, 480);

  // The data it read was the installed copy: without its settings file the
  // program names that folder, not the source tree.
  const fs::path installedAssets = prefix / "share/kestrune/assets";
  fs::rename(installedAssets / "config.xml", work_ / "config.xml");
  EXPECT_EQ(run({program.string(), "--backend", "null", "--frames", "1", "--data-dir", (work_ / "data").string()},
                kRunSeconds, elsewhere.string()),
            2);
  EXPECT_NE(lastOutput_.find(installedAssets.string()), std::string::npos) << lastOutput_;
}

TEST_F(InstallTest, DebianPackageHoldsTheInstallAndDeclaresTheRuntimeLibraries) {
  const fs::path out = work_ / "packages";
  fs::create_directories(out);
  ASSERT_EQ(run({CPACK_COMMAND, "-G", "DEB", "--config", KESTRUNE_BINARY_DIR "/CPackConfig.cmake", "-B", out.string()},
                kPackageSeconds, out.string()),
            0)
      << lastOutput_;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() == ".deb") deb = entry.path();
  }
  ASSERT_FALSE(deb.empty()) << "cpack wrote no .deb\n" << lastOutput_;

  ASSERT_EQ(run({"dpkg-deb", "-c", deb.string()}, kRunSeconds), 0) << lastOutput_;
  const std::string listing = lastOutput_;
  for (const char* file : kInstalledFiles) {
    EXPECT_NE(listing.find(std::string("./usr/") + file + "\n"), std::string::npos) << file;
  }

  ASSERT_EQ(run({"dpkg-deb", "-f", deb.string(), "Package", "Depends"}, kRunSeconds), 0) << lastOutput_;
  const std::string fields = lastOutput_;
  EXPECT_NE(fields.find("Package: kestrune"), std::string::npos) << fields;
  for (const char* package : kRuntimePackages) {
    EXPECT_NE(fields.find(std::string(package) + " "), std::string::npos) << package << " missing in\n" << fields;
  }

  // Unpacked anywhere, the packaged (stripped) program runs on its own data.
  const fs::path unpacked = work_ / "unpacked";
  ASSERT_EQ(run({"dpkg-deb", "-x", deb.string(), unpacked.string()}, kRunSeconds), 0) << lastOutput_;
  EXPECT_EQ(run({(unpacked / "usr/games/kestrune").string(), "--backend", "null", "--frames", "30", "--data-dir",
                 (work_ / "data").string()},
                kRunSeconds, out.string()),
            0)
      << lastOutput_;

  // Debian's own checks find no error: policy's copyright file with the
  // fonts' licences, compressed manual page and changelog, a game in
  // /usr/games. Its warnings and notes are in the README.
  ASSERT_FALSE(findProgram("lintian").empty()) << "scripts/install-deps.sh installs lintian";
  EXPECT_EQ(run({"lintian", "--fail-on", "error,warning", deb.string()}, kPackageSeconds), 0) << lastOutput_;
  const std::string copyright = readText(unpacked / "usr/share/doc/kestrune/copyright");
  for (const char* licence : {"License: bitstream-vera", "License: OFL-1.1", "License: Apache-2.0",
                              "License: GPL-3+ with Font exception", "Files: assets/fonts/arial.ttf"}) {
    EXPECT_NE(copyright.find(licence), std::string::npos) << licence;
  }

  // apt accepts it as it stands: every dependency resolves (a dry run that
  // changes nothing on this machine).
  if (findProgram("apt-get").empty()) return;
  EXPECT_EQ(run({"apt-get", "-s", "install", deb.string()}, kRunSeconds), 0) << lastOutput_;
  EXPECT_NE(lastOutput_.find("Inst kestrune"), std::string::npos) << lastOutput_;
}

}  // namespace

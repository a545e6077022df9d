// The desktop program: options, folders, then the game's own launch.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolderLock.h"
#include "app/DesktopWindow.h"
#include "app/SaveNotices.h"
#include "core/AppDelegate.h"
#include "core/QuorvaneScene.h"
#include "core/DeploymentSettings.h"
#include "core/Utility.h"
#include "engine/core/Director.h"
#include "engine/demo/DemoScene.h"
#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SaxParser.h"
#include "game/LevelValidator.h"
#include "gamescreen/GameScene.h"
#include "screens/HomeBgLayer.h"
#include "screens/HomeScene.h"
#include "xml/XmlParser.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBadUsage = 2;
constexpr int kRefused = 3;  // not started, so that a save is not lost
constexpr const char* kWindowIcon = "icon/kestrune-256.png";

int fail(const std::string& message, int code = kBadUsage) {
  std::fprintf(stderr, "kestrune: %s\n", message.c_str());
  return code;
}

std::string programDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

bool isDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string findAssets(const CommandLine& cmd) {
  if (!cmd.assetsDir.empty()) return isDirectory(cmd.assetsDir) ? cmd.assetsDir : "";
  // Installed, the program finds its data from any working folder.
  const std::string dir = firstExistingDir(
      assetsCandidates(programDir(), KESTRUNE_INSTALLED_ASSETS, KESTRUNE_SOURCE_DIR "/assets"), isDirectory);
  return dir.empty() ? dir : fs::path(dir).lexically_normal().string();
}

// Why level `level` cannot be played ("" when it can): the check the play
// screen makes, done before the window opens.
std::string levelRefusal(int level) {
  const std::string path = quorvane::Utility::formatString("level/%02d.xml", level);
  const std::unique_ptr<quorvane::XmlNode> root(quorvane::XmlParser::parseFile(path));
  if (!root) {
    const std::string& why = engine::SaxParser::lastError();
    return path + (why.empty() ? " cannot be read" : ": " + why);
  }
  const std::string why = LevelValidator::checkLevel(root.get());
  return why.empty() ? why : path + ": " + why;
}

// A PNG ends with its IEND chunk: a screenshot cut short by a full disk (or
// written to something that is not a file) has none.
bool isWholePng(const std::string& path) {
  static const char kEnd[] = "\0\0\0\0IEND\xae\x42\x60\x82";
  std::string bytes;
  return engine::FileSystem::readAbsolute(path, bytes) && bytes.size() >= 8 + 12 &&
         bytes.compare(bytes.size() - 12, 12, kEnd, 12) == 0;
}

// The program's status once its screenshot (if one was asked for) is known
// to be whole; nothing half-written is left behind as if it were a picture.
int screenshotChecked(int status, const std::string& screenshot) {
  if (status != 0 || screenshot.empty() || isWholePng(screenshot)) return status;
  struct stat st {};
  if (::lstat(screenshot.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(screenshot.c_str());
  return fail("cannot write the screenshot '" + screenshot + "'", 1);
}

// --demo: the engine's own scene, without the game around it.
class DemoApp : public engine::Application {
 public:
  bool launched() override {
    engine::DemoScene* scene = engine::DemoScene::create("Kestrune");
    if (!scene) return false;
    engine::Director::get().runScene(scene);
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails with EFBIG, which the save and
  // the screenshot report, instead of the signal ending the game unsaid.
  ::signal(SIGXFSZ, SIG_IGN);
  CommandLine cmd = parseCommandLine(argc, argv);
  if (!cmd.error.empty()) return fail(cmd.error);
  cmd.app.programName = "kestrune";
  if (cmd.help) {
    std::fputs(commandLineUsage(), stdout);
    return 0;
  }
  const std::string assets = findAssets(cmd);
  if (assets.empty()) {
    return fail(cmd.assetsDir.empty() ? "cannot find the assets folder (use --assets DIR)"
                                      : "no assets folder at '" + cmd.assetsDir + "'");
  }
  engine::FileSystem::get().setSearchRoots({assets});
  if (cmd.level > 0) {
    const std::string why = levelRefusal(cmd.level);
    if (!why.empty()) return fail("level " + std::to_string(cmd.level) + " cannot be played (" + why + ")");
  }
  if (cmd.seed >= 0) quorvane::Utility::seedRandom(cmd.seed);
  if (cmd.demo) {
    cmd.app.title = AppDelegate::kWindowTitle;
    DemoApp demo;
    return screenshotChecked(demo.run(cmd.app), cmd.app.screenshot);
  }

  std::string dataDir = cmd.dataDir.empty()
                            ? defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                            : cmd.dataDir;
  if (dataDir.empty()) return fail("no data folder: set HOME or use --data-dir DIR");
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!isDirectory(dataDir) || access(dataDir.c_str(), W_OK | X_OK) != 0) {
    return fail("cannot write saves to '" + dataDir + "'");
  }
  // Held until exit: a second copy on this folder would race on the save.
  DataFolderLock lock;
  std::string why;
  switch (lock.acquire(dataDir, &why)) {
    case DataFolderLock::Result::kLocked: break;
    case DataFolderLock::Result::kBusy:
      return fail("another copy of the game is already using the data folder '" + dataDir + "'",
                  kRefused);
    case DataFolderLock::Result::kFailed:
      return fail("cannot lock the data folder '" + dataDir + "' (" + why + ")");
  }
  // A damaged save is moved aside by the store and the game starts afresh;
  // one that exists but cannot be read is left alone and we stop.
  SaveNotices notices;
  engine::KeyValueStore::setFormatName("kestrune-store");
  auto& store = engine::KeyValueStore::get();
  notices.attach(store);
  store.open(dataDir + "/kestrune.store");
  if (store.unreadable()) return kRefused;  // the notice has said why

  auto& deployment = quorvane::DeploymentSettings::shared();
  if (!cmd.configFile.empty()) {
    if (!deployment.loadFile(cmd.configFile)) return fail("cannot read the settings file '" + cmd.configFile + "'");
  } else if (!deployment.loadAsset()) {
    return fail("cannot read " + std::string(quorvane::DeploymentSettings::kAssetName) + " in '" + assets + "'");
  }

  notices.attachFiles(engine::FileSystem::get());
  QuorvaneScene::NextScene next = [] { return HomeScene::create(); };
  if (cmd.level > 0) {
    // Straight from loading into the level, as the level screen opens it.
    const int level = cmd.level;
    next = [level]() -> engine::Scene* {
      // The home timings of the chase animations are cached first, as when
      // the home screen comes before any level.
      HomeBgLayer::loadAnimations();
      return GameScene::createForLevel(level);
    };
  }
  cmd.app.title = AppDelegate::kWindowTitle;
  cmd.app.icon = assets + "/" + kWindowIcon;
  const std::optional<SavedWindow> saved = loadSavedWindow(store);
  restoreWindowOptions(cmd.app, cmd.sizeGiven, saved);
  DesktopApp app(next, saved.value_or(SavedWindow{cmd.app.size, false, false}));
  return screenshotChecked(app.run(cmd.app), cmd.app.screenshot);
}

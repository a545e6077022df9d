// The desktop program: options, folders, then the game's own launch.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "core/AppDelegate.h"
#include "core/DeploymentSettings.h"
#include "core/Utility.h"
#include "engine/core/Director.h"
#include "engine/demo/DemoScene.h"
#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"
#include "screens/HomeScene.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBadUsage = 2;

int fail(const std::string& message) {
  std::fprintf(stderr, "kestrune: %s\n", message.c_str());
  return kBadUsage;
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
  std::string beside = programDir();
  return firstExistingDir({beside.empty() ? "" : beside + "/assets", KESTRUNE_SOURCE_DIR "/assets"},
                          isDirectory);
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
  if (cmd.seed >= 0) quorvane::Utility::seedRandom(cmd.seed);
  if (cmd.demo) {
    cmd.app.title = "Kestrune";
    DemoApp demo;
    return demo.run(cmd.app);
  }

  std::string dataDir = cmd.dataDir.empty()
                            ? defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                            : cmd.dataDir;
  if (dataDir.empty()) return fail("no data folder: set HOME or use --data-dir DIR");
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!isDirectory(dataDir) || access(dataDir.c_str(), W_OK) != 0) {
    return fail("cannot write saves to '" + dataDir + "'");
  }
  // A damaged save is moved aside by the store and the game starts afresh.
  engine::KeyValueStore::setFormatName("kestrune-store");
  engine::KeyValueStore::get().open(dataDir + "/kestrune.store");

  auto& deployment = quorvane::DeploymentSettings::shared();
  if (!cmd.configFile.empty()) {
    if (!deployment.loadFile(cmd.configFile)) return fail("cannot read the settings file '" + cmd.configFile + "'");
  } else if (!deployment.loadAsset()) {
    return fail("cannot read " + std::string(quorvane::DeploymentSettings::kAssetName) + " in '" + assets + "'");
  }

  cmd.app.title = AppDelegate::kWindowTitle;
  AppDelegate app([] { return HomeScene::create(); });
  return app.run(cmd.app);
}

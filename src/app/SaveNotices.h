#pragma once
// The desktop program's word to the player about the save and the game's
// files: one line on stderr as soon as something goes wrong and, for the
// save, the game's own message box once a screen of the game is showing.
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class FileSystem;
class KeyValueStore;
struct StoreNotice;
}  // namespace engine

class SaveNotices {
 public:
  // Frames to wait for a screen that can show the message box.
  static constexpr int kMaxWaitFrames = 1800;
  static constexpr int kDialogTag = 901;

  explicit SaveNotices(std::FILE* err = stderr);
  ~SaveNotices();
  SaveNotices(const SaveNotices&) = delete;
  SaveNotices& operator=(const SaveNotices&) = delete;

  // Listens from now on (until destroyed).
  void attach(engine::KeyValueStore& store);
  void attachFiles(engine::FileSystem& files);

  // The line for a save notice, without the program's name.
  static std::string describe(const engine::StoreNotice& notice, const std::string& storePath);
  // The line for a game file that is missing or cannot be used.
  static std::string describeFile(const std::string& path, const std::string& why);

  // Messages still waiting for a screen.
  const std::vector<std::string>& pending() const { return state_->pending; }
  // Shows what is waiting on the running screen; false when no screen of
  // the game is showing (the messages keep waiting).
  bool showPending();

 private:
  struct State {
    std::FILE* err;
    std::vector<std::string> pending;
    std::set<std::string> filesTold;  // one line per file
    int waitedFrames = 0;
    bool waiting = false;
  };
  void say(const std::string& line, bool onScreen);
  void waitForScreen();

  std::shared_ptr<State> state_;
  engine::KeyValueStore* store_ = nullptr;
  engine::FileSystem* files_ = nullptr;
};

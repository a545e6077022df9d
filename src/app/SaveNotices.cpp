/*
 * Turns problems with the save and the game files into lines of text, printed at once, and queues
 * those about the save for a message box. The callbacks set by the attach methods call say, which
 * starts a poll on the main-thread queue; the poll calls showPending until the box is up or the
 * wait runs out. The queue and flags sit in a shared state that the poll holds weakly, so it ends
 * once the notices are destroyed.
 */
#include "app/SaveNotices.h"

#include "core/ScreenSolution.h"
#include "dialogs/MsgDialog.h"
#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MainThreadQueue.h"
#include "ui/SceneEx.h"

using engine::StoreNotice;

SaveNotices::SaveNotices(std::FILE* err) : state_(std::make_shared<State>()) { state_->err = err; }

SaveNotices::~SaveNotices() {
  // The callbacks capture `this`, so they must be removed here; the store and files must therefore
  // outlive this object.
  if (store_) store_->onNotice(nullptr);
  if (files_) files_->onProblem(nullptr);
}

void SaveNotices::attach(engine::KeyValueStore& store) {
  store_ = &store;
  store.onNotice([this, &store](const StoreNotice& notice) {
    say(describe(notice, store.filePath()), true);
  });
}

void SaveNotices::attachFiles(engine::FileSystem& files) {
  files_ = &files;
  files.onProblem([this](const std::string& path, const std::string& why) {
    // insert reports true only for a path not seen before, so a repeat stays silent even with
    // another reason.
    if (state_->filesTold.insert(path).second) say(describeFile(path, why), false);
  });
}

std::string SaveNotices::describe(const StoreNotice& notice, const std::string& storePath) {
  const std::string save = "the save '" + storePath + "'";
  switch (notice.kind) {
    case StoreNotice::Kind::kUnreadable:
      return save + " could not be read (" + notice.reason +
             "); it is left as it is and the game will not start over it";
    case StoreNotice::Kind::kMovedAside:
      return save + " was damaged (" + notice.reason + ") and has been kept as '" + notice.asidePath +
             (notice.kept.empty() ? "'; the game starts afresh"
                                  : "'; the game goes on with the " + notice.kept + " it held");
    case StoreNotice::Kind::kNotMovedAside:
      return save + " is damaged (" + notice.reason +
             ") and could not be moved aside; progress will not be saved";
    case StoreNotice::Kind::kWriteFailed:
      return save + " could not be written (" + notice.reason + "); progress is not being saved";
  }
  return save + ": " + notice.reason;
}

std::string SaveNotices::describeFile(const std::string& path, const std::string& why) {
  return "the game file '" + path + "' cannot be used (" + why + "); the game goes on without it";
}

void SaveNotices::say(const std::string& line, bool onScreen) {
  if (state_->err) {
    std::fprintf(state_->err, "kestrune: %s\n", line.c_str());
    std::fflush(state_->err);
  }
  if (!onScreen) return;
  state_->pending.push_back(line);
  waitForScreen();
}

// Checks once a frame (on the main thread) until a screen can show the box.
void SaveNotices::waitForScreen() {
  // One poll serves the whole queue: a line added while it runs joins the same box and does not
  // restart the frame count.
  if (state_->waiting) return;
  state_->waiting = true;
  state_->waitedFrames = 0;
  std::weak_ptr<State> weak = state_;
  struct Poll {
    std::weak_ptr<State> weak;
    SaveNotices* owner;
    void operator()() const {
      // SaveNotices holds the lasting reference to the state, so the lock has to succeed before
      // `owner` is used.
      std::shared_ptr<State> state = weak.lock();
      if (!state || !state->waiting) return;  // the notices are gone
      // When the wait runs out the lines stay in pending, and the next on-screen message starts a
      // new poll from frame 0.
      if (owner->showPending() || ++state->waitedFrames >= kMaxWaitFrames) {
        state->waiting = false;
        return;
      }
      engine::MainThreadQueue::get().post(*this);
    }
  };
  engine::MainThreadQueue::get().post(Poll{weak, this});
}

bool SaveNotices::showPending() {
  // Nothing left counts as done, which ends the poll if the lines were already shown by a direct
  // call.
  if (state_->pending.empty()) return true;
  if (!SceneEx::currentScene()) return false;
  std::string text;
  for (const std::string& line : state_->pending) text += (text.empty() ? "" : "\n") + line;
  MsgDialog* box = MsgDialog::createWithText(text, quorvane::ScreenSolution::getWidthD2S(600));
  if (!box) return false;
  SceneEx::showDlg(box, kDialogTag);
  // Cleared only once the box is handed over, so the failed attempts above lose no message.
  state_->pending.clear();
  return true;
}

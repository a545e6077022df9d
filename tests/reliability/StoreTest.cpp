// The save file under hostile conditions: too large, unreadable, a second
// copy of the game, and being killed at any moment while saving.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/DataFolderLock.h"
#include "engine/services/KeyValueStore.h"
#include "support/TempDir.h"

using engine::KeyValueStore;
using engine::StoreNotice;

namespace {

// Drives the store and the folder lock directly on real files in a temporary folder. The tests
// separate two outcomes of a failed open: bad content is moved aside and a fresh save may follow,
// while a save that cannot be read stays in place and blocks writing. Recorded notices show what
// the player would be told, and the folder's file names show what was moved or left behind. The
// last test forks a child that saves without pause and kills it.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
  std::string storePath() const { return dir_.file("kestrune.store"); }
  std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(e.path().filename().string());
    // The directory is listed in no particular order, so the names are sorted to make them
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  void writeGoodStore(const std::string& coins) {
    KeyValueStore store;
    store.open(storePath());
    store.setString("coins", coins);
    // A fatal failure here ends just this helper, not the test that called it.
    ASSERT_TRUE(store.flush());
  }
  // Opens with every notice recorded.
  static bool openTold(KeyValueStore& store, const std::string& path,
                       std::vector<StoreNotice>& told) {
    // The listener is set before opening because open itself raises notices. The vector is
    // captured by reference, so it must exist for as long as the store may report.
    store.onNotice([&told](const StoreNotice& n) { told.push_back(n); });
    return store.open(path);
  }

  testsupport::TempDir dir_{"kestrune-store"};
};

TEST_F(StoreTest, AStoreLargerThanItsLimitIsMovedAsideWithoutBeingRead) {
  // 64 GiB, sparse: reading it would run out of memory long before the end.
  const std::string header = "kestrune-store 1\n";
  dir_.write("kestrune.store", header);
  // truncate lengthens the file without storing data, so the 68,719,476,736 bytes take almost no
  // disk space. The LL matters, as 64 << 30 does not fit in an int.
  ASSERT_EQ(::truncate(storePath().c_str(), 64LL << 30), 0);
  KeyValueStore store;
  std::vector<StoreNotice> told;
  EXPECT_FALSE(openTold(store, storePath(), told));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, StoreNotice::Kind::kMovedAside);
  // The reason is checked so that a refusal for something other than the size would not pass.
  EXPECT_NE(told[0].reason.find("larger than"), std::string::npos) << told[0].reason;
  // The full size under the new name shows that the file was moved as it was, not cut or copied in
  // part.
  EXPECT_EQ(std::filesystem::file_size(storePath() + ".corrupt-1"), 64ULL << 30);
  store.setString("coins", "1");
  EXPECT_TRUE(store.flush()) << "a fresh save in its place";
}

TEST_F(StoreTest, AFileWithAForeignHeaderIsMovedAsideUnread) {
  dir_.write("kestrune.store", "PK\x03\x04 not our save at all");
  KeyValueStore store;
  std::vector<StoreNotice> told;
  // The open fails even though the file was dealt with, because no values were loaded from it.
  EXPECT_FALSE(openTold(store, storePath(), told));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, StoreNotice::Kind::kMovedAside);
  EXPECT_TRUE(testsupport::fileExists(storePath() + ".corrupt-1"));
}

// Root reads through any permission, so the permission case runs only for
// other users; the injected read error and the folder stand in for it.
TEST_F(StoreTest, AnIntactSaveThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
  writeGoodStore("120");
  const std::string saved = testsupport::readFile(storePath());
  // `arrange` runs before the open and `undo` before the file is compared, since after a chmod 000
  // the test could not read it either.
  struct Case {
    const char* name;
    std::function<void(KeyValueStore&)> arrange;
    std::function<void()> undo;
  };
  // The injected errors belong to one store object and go with it, so they need no undo.
  std::vector<Case> cases = {
      {"an I/O error", [](KeyValueStore& s) { s.injectReadError(EIO); }, [] {}},
      {"permission denied", [](KeyValueStore& s) { s.injectReadError(EACCES); }, [] {}},
  };
  if (::geteuid() != 0) {
    // The path is copied into both lambdas because this variable is gone by the time the loop
    // calls them.
    const std::string path = storePath();
    cases.push_back({"a real chmod 000", [path](KeyValueStore&) { ::chmod(path.c_str(), 0); },
                     [path] { ::chmod(path.c_str(), 0600); }});
  }
  for (const Case& c : cases) {
    KeyValueStore store;
    c.arrange(store);
    std::vector<StoreNotice> told;
    EXPECT_FALSE(openTold(store, storePath(), told)) << c.name;
    EXPECT_TRUE(store.unreadable()) << c.name;
    ASSERT_EQ(told.size(), 1u) << c.name;
    EXPECT_EQ(told[0].kind, StoreNotice::Kind::kUnreadable) << c.name;
    EXPECT_FALSE(told[0].reason.empty()) << c.name;
    // A changed value gives the store something to write. The flush must still fail, or a nearly
    // empty save would replace the intact one.
    store.setString("coins", "0");
    EXPECT_FALSE(store.flush()) << c.name;
    ASSERT_EQ(told.size(), 2u) << c.name;
    EXPECT_EQ(told[1].kind, StoreNotice::Kind::kWriteFailed) << c.name;
    c.undo();
    EXPECT_EQ(testsupport::readFile(storePath()), saved) << c.name;
    // One name in the folder means that neither a moved copy nor a temporary file was made.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"kestrune.store"}) << c.name << ": nothing moved";
  }
  if (::geteuid() == 0) GTEST_LOG_(INFO) << "running as root: the chmod 000 case is skipped";
}

TEST_F(StoreTest, SomethingOtherThanAFileInPlaceOfTheSaveIsLeftAlone) {
  std::filesystem::create_directory(storePath());
  KeyValueStore store;
  std::vector<StoreNotice> told;
  EXPECT_FALSE(openTold(store, storePath(), told));
  EXPECT_TRUE(store.unreadable());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].reason, "not a regular file");
  std::filesystem::remove(storePath());
  // Reading a pipe without a writer would wait for ever, and no alarm guards this test, so the
  // open has to notice the file type first.
  ASSERT_EQ(::mkfifo(storePath().c_str(), 0600), 0);
  // A new store is used because the first one is already marked unreadable.
  KeyValueStore pipe;
  EXPECT_FALSE(pipe.open(storePath())) << "a pipe neither hangs the game nor passes for a save";
  EXPECT_TRUE(pipe.unreadable());
}

TEST_F(StoreTest, AWriteFailureIsToldOnceUntilWritingWorksAgain) {
  // An ordinary file stands where the path needs a folder, so writing fails for root as well,
  // which a permission would not achieve.
  dir_.write("blocker", "");
  KeyValueStore store;
  std::vector<StoreNotice> told;
  openTold(store, dir_.file("blocker/kestrune.store"), told);
  store.setString("coins", "7");
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flush());
  // One notice after an open and two failed flushes: the open itself reports nothing here, and the
  // second failure is not repeated to the player.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, StoreNotice::Kind::kWriteFailed);
  EXPECT_FALSE(told[0].reason.empty());
  EXPECT_FALSE(store.lastProblem().empty());
}

TEST_F(StoreTest, TemporaryFilesNameTheirWriterAndALiveWritersFileIsKept) {
  KeyValueStore store;
  store.open(storePath());
  store.setString("coins", "1");
  // This leaves the temporary file of a save that was begun and not finished, as if the game had
  // been killed in the middle.
  const std::string mine = store.writeTempFile();
  // With process id 4321 the name must begin with "kestrune.store.tmp-4321-"; the search from
  // position 0 accepts it nowhere but at the start.
  EXPECT_EQ(std::filesystem::path(mine).filename().string().rfind(
                "kestrune.store.tmp-" + std::to_string(::getpid()) + "-", 0),
            0u)
      << mine;
  // Another live process (our parent) is mid-save; a dead one left a file.
  const std::string live = storePath() + ".tmp-" + std::to_string(::getppid()) + "-abc123";
  // 999999999 is above the highest process id Linux gives out, so no running process can own this
  // file.
  const std::string dead = storePath() + ".tmp-999999999-abc123";
  dir_.write("kestrune.store.tmp-" + std::to_string(::getppid()) + "-abc123", "x");
  dir_.write("kestrune.store.tmp-999999999-abc123", "x");
  KeyValueStore next;
  // Opening does the cleaning. The file of this process goes although the process is alive, so
  // "alive" protects the files of other writers only.
  next.open(storePath());
  EXPECT_TRUE(testsupport::fileExists(live));
  EXPECT_FALSE(testsupport::fileExists(dead));
  EXPECT_FALSE(testsupport::fileExists(mine)) << "our own leftover is cleaned up";
}

TEST_F(StoreTest, OnlyOneCopyHoldsTheDataFolder) {
  DataFolderLock first;
  DataFolderLock second;
  EXPECT_EQ(first.acquire(dir_.path()), DataFolderLock::Result::kLocked);
  // Both locks are in one process, so the lock must belong to its object; one owned by the process
  // as a whole would let the second in.
  EXPECT_EQ(second.acquire(dir_.path()), DataFolderLock::Result::kBusy);
  EXPECT_FALSE(second.held());

  // Another process, as a second copy of the game would be.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child reports through its exit code and leaves by _exit, which runs no destructors, so
    // its inherited copy of `first` is not torn down there.
    DataFolderLock other;
    ::_exit(other.acquire(dir_.path()) == DataFolderLock::Result::kBusy ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process was refused";

  first.release();
  EXPECT_EQ(second.acquire(dir_.path()), DataFolderLock::Result::kLocked);
  std::string why;
  DataFolderLock nowhere;
  // A folder that does not exist is a failure with a reason, kept apart from kBusy so that the
  // player is not told of another copy.
  EXPECT_EQ(nowhere.acquire(dir_.file("no/such/folder"), &why), DataFolderLock::Result::kFailed);
  EXPECT_FALSE(why.empty());
}

// A child saves generation after generation and reports each one done on a
// pipe; it is killed at a random moment. The save must then read as the
// last generation reported or the one after it, never damaged, never lost.
TEST_F(StoreTest, KilledAtRandomMomentsWhileSavingTheSaveIsAlwaysOldOrNew) {
  constexpr int kRuns = 300;
  // The fixed seed repeats the same choices in each test run; the exact moment of a kill still
  // depends on the scheduler.
  std::mt19937 random(20261231);
  writeGoodStore("0");
  long last = 0;
  for (int run = 0; run < kRuns; ++run) {
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      KeyValueStore store;
      // The codes 2, 3 and 4 tell a failed open, flush and report apart. None of them should
      // appear, since the child is meant to end by the kill.
      if (!store.open(storePath())) ::_exit(2);
      // The child goes on from the number in the file, so the generations keep rising across the
      // runs.
      long generation = std::stol(store.getString("coins", "-1"));
      std::mt19937 pad(static_cast<unsigned>(run));
      while (true) {
        ++generation;
        store.setString("coins", std::to_string(generation));
        store.setString("pad", std::string(pad() % 20000, 'p'));  // saves of varying size
        if (!store.flush()) ::_exit(3);
        // The report follows the flush, so a reported number has been saved. A kill between the
        // two leaves the file one ahead, which is why reported + 1 is accepted later.
        if (::write(done[1], &generation, sizeof generation) != sizeof generation) ::_exit(4);
      }
    }
    ::close(done[1]);
    // Let it finish a random number of saves, then strike at a random point.
    const int saves = static_cast<int>(random() % 4);
    // If the child reports nothing, the file must still hold the number found after the previous
    // run, or the next one.
    long reported = last;
    for (int i = 0; i < saves; ++i) {
      if (::read(done[0], &reported, sizeof reported) != sizeof reported) break;
    }
    // volatile keeps the compiler from removing the loop, which serves only as a delay of up to
    // 199,999 steps.
    volatile unsigned spin = 0;
    for (unsigned i = random() % 200000; i > 0; --i) spin = spin + i;
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the child stopped by itself, status "
                                     << status;
    // Reports sent before the kill may still be in the pipe. If 7 was read and 8 and 9 are
    // waiting, this ends at 9, and the file may hold 9 or 10. The loop ends because the parent has
    // closed its write end and the child is dead.
    long more = 0;
    while (::read(done[0], &more, sizeof more) == sizeof more) reported = more;
    ::close(done[0]);

    // Opening also clears the temporary file of the killed child, which has been waited for and so
    // is no longer a process. The folder check after the loop relies on this.
    KeyValueStore after;
    ASSERT_TRUE(after.open(storePath())) << "run " << run << ": the save is damaged";
    const long found = std::stol(after.getString("coins", "-1"));
    ASSERT_TRUE(found == reported || found == reported + 1)
        << "run " << run << ": found " << found << ", last reported " << reported;
    last = found;
  }
  EXPECT_EQ(folderNames(), std::vector<std::string>{"kestrune.store"})
      << "nothing moved aside, no temporary left behind";
  GTEST_LOG_(INFO) << kRuns << " kills, last generation " << last;
}

}  // namespace

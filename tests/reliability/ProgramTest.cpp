// The desktop program tells the player about the save and the game's files,
// and refuses to start where starting would lose a save.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DataFolderLock.h"
#include "core/Crypto.h"
#include "engine/services/KeyValueStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
  int exitCode = -1;
  std::string err;
};

// The program on the null backend for a few frames; stderr collected.
GameRun runGame(const std::vector<std::string>& extra) {
  std::vector<std::string> args = {KESTRUNE_BINARY, "--backend", "null", "--frames", "5"};
  args.insert(args.end(), extra.begin(), extra.end());
  int out[2];
  if (::pipe(out) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 2);
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::close(out[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  GameRun run;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) run.err.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

size_t lineCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class ProgramTest : public ::testing::Test {
 protected:
  // Stores written here are the program's own kind.
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    engine::KeyValueStore::setFormatName("kestrune-store");
  }
  void TearDown() override { engine::KeyValueStore::setFormatName("store"); }
  std::string dataDir() const { return dir_.file("data"); }
  std::string storePath() const { return dataDir() + "/kestrune.store"; }
  // A sound store whose record is the given plain text.
  void writeRecord(const std::string& plain) {
    fs::create_directories(dataDir());
    engine::KeyValueStore store;
    store.open(storePath());
    store.setString("data", quorvane::Crypto::encrypt(plain));
    ASSERT_TRUE(store.flush());
  }
  testsupport::TempDir dir_{"kestrune-program"};
};

TEST_F(ProgramTest, AnUnreadableSaveIsLeftAloneAndTheGameDoesNotStart) {
  fs::create_directories(storePath());  // root reads any file; a folder it cannot read as one
  dir_.write("data/kestrune.store/inside", "progress");
  GameRun run = runGame({"--data-dir", dataDir()});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(lineCount(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find("kestrune: the save '" + storePath() + "' could not be read (not a regular file)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("will not start"), std::string::npos) << run.err;
  EXPECT_EQ(testsupport::readFile(storePath() + "/inside"), "progress");
  EXPECT_FALSE(fs::exists(storePath() + ".corrupt-1"));
}

TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderIsRefused) {
  writeRecord("<sys_coins>42</sys_coins>");
  const std::string before = testsupport::readFile(storePath());
  DataFolderLock first;  // this process plays the first copy
  ASSERT_EQ(first.acquire(dataDir()), DataFolderLock::Result::kLocked);
  GameRun run = runGame({"--data-dir", dataDir()});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, "kestrune: another copy of the game is already using the data folder '" +
                         dataDir() + "'\n");
  EXPECT_EQ(testsupport::readFile(storePath()), before) << "the second copy wrote nothing";

  first.release();
  GameRun alone = runGame({"--data-dir", dataDir()});
  EXPECT_EQ(alone.exitCode, 0) << alone.err;
  EXPECT_EQ(alone.err, "");
}

TEST_F(ProgramTest, ADamagedRecordIsKeptAsideAndThePlayerIsToldWhere) {
  writeRecord("<sys_coins>900</sys_coins><level>1,250|2,1");
  const std::string before = testsupport::readFile(storePath());
  GameRun run = runGame({"--data-dir", dataDir()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "kestrune: the save '" + storePath() +
                         "' was damaged (the settings record could not be read) and has been kept as '" +
                         storePath() + ".corrupt-1'; the game starts afresh\n");
  EXPECT_EQ(testsupport::readFile(storePath() + ".corrupt-1"), before);
  engine::KeyValueStore store;
  EXPECT_TRUE(store.open(storePath())) << "a fresh save in its place";
}

TEST_F(ProgramTest, ADamagedFileOfTheGameIsNamedAndTheGameGoesOn) {
  // The game's assets, with the English texts broken.
  const std::string assets = std::string(KESTRUNE_SOURCE_DIR) + "/assets";
  const std::string copy = dir_.file("assets");
  fs::create_directories(copy + "/language");
  for (const auto& entry : fs::directory_iterator(assets)) {
    if (entry.path().filename() != "language") fs::create_symlink(entry.path(), copy / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(assets + "/language")) {
    if (entry.path().filename() != "en.xml")
      fs::create_symlink(entry.path(), fs::path(copy) / "language" / entry.path().filename());
  }
  dir_.write("assets/language/en.xml", "<language><play>Play</play>");
  GameRun run = runGame({"--data-dir", dataDir(), "--assets", copy});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("kestrune: the game file 'language/en.xml' cannot be used (damaged: "),
            std::string::npos)
      << run.err;
  EXPECT_EQ(lineCount(run.err), 1u) << "one line per file: " << run.err;
}

}  // namespace

// The desktop program tells the player about the save and the game's files,
// and refuses to start where starting would lose a save.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DataFolderLock.h"
#include "core/Crypto.h"
#include "engine/services/KeyValueStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Launches the built program as a child process and judges it from outside, by its exit code, its
// stderr and the files in the data folder afterwards. A test prepares that folder through the
// fixture, calls runGame and compares the outcome. The fixture's folder is shared by the runs
// within one test, so a later run finds what an earlier one left. The tests expect 0 for a
// finished run, 2 for a failed lock or a refused level, and 3 for an unreadable save or a folder
// in use.
struct GameRun {
  // Stays -1 when no pipe could be made, and is -1 as well for a child ended by a signal, so it
  // cannot be confused with a real exit code.
  int exitCode = -1;
  std::string err;
};

// The program on the null backend (unless `extra` names one) for a few
// frames; stderr collected. `fileSizeLimit` (bytes) is the file-size limit it
// runs under; a run that blocks is ended after a minute (exit code -1).
GameRun runGame(const std::vector<std::string>& extra, long fileSizeLimit = -1) {
  // The binary's path doubles as argv[0] and is what execv runs, without a PATH search. The
  // caller's arguments follow these defaults.
  std::vector<std::string> args = {KESTRUNE_BINARY, "--frames", "5"};
  // A caller that names a backend must not get a second one, as the screenshot test does with
  // "surface".
  if (std::find(extra.begin(), extra.end(), "--backend") == extra.end()) {
    args.push_back("--backend");
    args.push_back("null");
  }
  args.insert(args.end(), extra.begin(), extra.end());
  int out[2];
  if (::pipe(out) != 0) return {};
  pid_t child = ::fork();
  // The child points its stderr at the pipe before the program replaces it. The alarm set further
  // down stays pending across execv, so it can end a program that hangs.
  if (child == 0) {
    ::dup2(out[1], 2);
    // stdout is thrown away so that just stderr is judged.
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::close(out[0]);
    // Zero is a real limit here, under which no byte can be added to a file; -1 means none. Soft
    // and hard limit are set alike, so an unprivileged program cannot raise it again. The limit
    // holds for regular files and not for the pipe, so messages still arrive.
    if (fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::alarm(60);
    // These pointers lead into the strings of args, which must stay unchanged until execv. The
    // list has to end in a null pointer. If execv returns at all it has failed, and the child
    // leaves with 127.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent has closed its own write end by now; otherwise the read loop would wait for an end
  // of file that cannot come. Reading comes before waitpid because a child blocked on a full pipe
  // would not exit.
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

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t lineCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class ProgramTest : public ::testing::Test {
 protected:
  // Stores written here are the program's own kind.
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running without a folder.
    ASSERT_FALSE(dir_.path().empty());
    engine::KeyValueStore::setFormatName("kestrune-store");
  }
  // The format name is set without an instance and outlives the test, so it has to be set again
  // for the tests that follow.
  void TearDown() override { engine::KeyValueStore::setFormatName("store"); }
  // SetUp does not create this folder. A test that neither calls writeRecord nor makes it starts
  // the program on a path that does not exist yet.
  std::string dataDir() const { return dir_.file("data"); }
  std::string storePath() const { return dataDir() + "/kestrune.store"; }
  // A sound store whose record is the given plain text.
  void writeRecord(const std::string& plain) {
    fs::create_directories(dataDir());
    engine::KeyValueStore store;
    store.open(storePath());
    // The record goes in encrypted under "data", so a broken text makes a damaged record inside a
    // sound store file.
    store.setString("data", quorvane::Crypto::encrypt(plain));
    ASSERT_TRUE(store.flush());
  }
  testsupport::TempDir dir_{"kestrune-program"};
};

TEST_F(ProgramTest, AnUnreadableSaveIsLeftAloneAndTheGameDoesNotStart) {
  fs::create_directories(storePath());  // root reads any file; a folder it cannot read as one
  // This file is the witness: if the folder were replaced or emptied, its text could not be read
  // back below.
  dir_.write("data/kestrune.store/inside", "progress");
  GameRun run = runGame({"--data-dir", dataDir()});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(lineCount(run.err), 1u) << run.err;
  EXPECT_NE(run.err.find("kestrune: the save '" + storePath() + "' could not be read (not a regular file)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("will not start"), std::string::npos) << run.err;
  EXPECT_EQ(testsupport::readFile(storePath() + "/inside"), "progress");
  // An unreadable save may be intact, so it must not be renamed as a damaged one would be.
  EXPECT_FALSE(fs::exists(storePath() + ".corrupt-1"));
}

TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderIsRefused) {
  writeRecord("<sys_coins>42</sys_coins>");
  const std::string before = testsupport::readFile(storePath());
  DataFolderLock first;  // this process plays the first copy
  // The lock is held by the test process while the program runs as another one, which is the case
  // of two copies started by a player.
  ASSERT_EQ(first.acquire(dataDir()), DataFolderLock::Result::kLocked);
  GameRun run = runGame({"--data-dir", dataDir()});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, "kestrune: another copy of the game is already using the data folder '" +
                         dataDir() + "'\n");
  EXPECT_EQ(testsupport::readFile(storePath()), before) << "the second copy wrote nothing";

  // The same command now succeeds on the same folder, so the lock alone caused the refusal. The
  // empty stderr also shows that the record itself gave no complaint.
  first.release();
  GameRun alone = runGame({"--data-dir", dataDir()});
  EXPECT_EQ(alone.exitCode, 0) << alone.err;
  EXPECT_EQ(alone.err, "");
}

TEST_F(ProgramTest, ADamagedRecordIsKeptAsideAndThePlayerIsToldWhere) {
  // The <level> element is left open, so the record cannot be parsed whole, while the coins before
  // it are complete.
  writeRecord("<sys_coins>900</sys_coins><level>1,250|2,1");
  const std::string before = testsupport::readFile(storePath());
  GameRun run = runGame({"--data-dir", dataDir()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "kestrune: the save '" + storePath() +
                         "' was damaged (the settings record could not be read whole) and has been kept as '" +
                         storePath() + ".corrupt-1'; the game goes on with the coins it held\n");
  // The copy kept aside has to match the damaged file byte for byte.
  EXPECT_EQ(testsupport::readFile(storePath() + ".corrupt-1"), before);
  engine::KeyValueStore store;
  EXPECT_TRUE(store.open(storePath())) << "a fresh save in its place";
}

TEST_F(ProgramTest, ADamagedFileOfTheGameIsNamedAndTheGameGoesOn) {
  // The game's assets, with the English texts broken.
  const std::string assets = std::string(KESTRUNE_SOURCE_DIR) + "/assets";
  const std::string copy = dir_.file("assets");
  fs::create_directories(copy + "/language");
  // Everything but the language folder is linked. That folder must be a real one, since a link
  // would lead back to the source tree and its files could not be swapped singly.
  for (const auto& entry : fs::directory_iterator(assets)) {
    if (entry.path().filename() != "language") fs::create_symlink(entry.path(), copy / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(assets + "/language")) {
    if (entry.path().filename() != "en.xml")
      fs::create_symlink(entry.path(), fs::path(copy) / "language" / entry.path().filename());
  }
  // The root element is not closed, which makes the file damaged although its one text is
  // complete.
  dir_.write("assets/language/en.xml", "<language><play>Play</play>");
  GameRun run = runGame({"--data-dir", dataDir(), "--assets", copy});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("kestrune: the game file 'language/en.xml' cannot be used (damaged: "),
            std::string::npos)
      << run.err;
  EXPECT_EQ(lineCount(run.err), 1u) << "one line per file: " << run.err;
}

// A copy of the game's assets (links) in which `relative` holds `bytes`.
std::string assetsWith(const testsupport::TempDir& dir, const std::string& relative, const std::string& bytes) {
  // `relative` must be one folder and a file name, because the folder is compared with single
  // entry names. For "level/01.xml" all entries except "level" are linked, then the files of
  // "level" except 01.xml, which is written fresh. Making a link that exists throws, so call this
  // once for a given TempDir.
  const fs::path assets = fs::path(KESTRUNE_SOURCE_DIR) / "assets";
  const fs::path copy = dir.file("assets");
  const fs::path folder = fs::path(relative).parent_path();
  fs::create_directories(copy / folder);
  for (const auto& entry : fs::directory_iterator(assets)) {
    if (entry.path().filename() != folder) fs::create_symlink(entry.path(), copy / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(assets / folder)) {
    if (entry.path().filename() != fs::path(relative).filename())
      fs::create_symlink(entry.path(), copy / folder / entry.path().filename());
  }
  dir.write("assets/" + relative, bytes);
  return copy.string();
}

TEST_F(ProgramTest, AFifoAsAnyDataFolderFileNeverBlocksTheStart) {
  // Opening a FIFO for reading normally waits for a writer, and none comes here. A program that
  // hung would be ended by the alarm in runGame and give -1, which matches no expected code.
  struct Case {
    const char* file;
    int exitCode;
    const char* told;  // the start of stderr
  };
  const Case cases[] = {
      {"device-id", 0, ""},
      {"device-id.tmp", 0, ""},
      {"kestrune.store", 3, "kestrune: the save '"},
      {"kestrune.lock", 2, "kestrune: cannot lock the data folder '"},
  };
  for (const Case& c : cases) {
    // Starting from an empty folder leaves one FIFO per case, so a result belongs to the file
    // named in it.
    fs::remove_all(dataDir());
    fs::create_directories(dataDir());
    ASSERT_EQ(::mkfifo((dataDir() + "/" + c.file).c_str(), 0600), 0);
    GameRun run = runGame({"--data-dir", dataDir()});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.file << ": " << run.err;
    // Searching backwards from position 0 matches at the very start or not at all. An empty `told`
    // matches whatever was printed, and the line count below then bounds it.
    EXPECT_EQ(run.err.rfind(c.told, 0), 0u) << c.file << ": " << run.err;
    EXPECT_LE(lineCount(run.err), 1u) << c.file << ": " << run.err;
  }
}

TEST_F(ProgramTest, UnderAFileSizeLimitTheSaveSaysItCannotBeWritten) {
  // With a limit of 0 files can still be created, but the first byte written fails. By default the
  // system also sends a signal that ends the process, which would show as -1 instead of 0.
  GameRun run = runGame({"--data-dir", dataDir()}, 0);
  EXPECT_EQ(run.exitCode, 0) << "not ended by the signal: " << run.err;
  EXPECT_NE(run.err.find("could not be written (file too large); progress is not being saved"), std::string::npos)
      << run.err;
}

TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenWholeFailsTheRun) {
  const std::string shot = dir_.file("shot.png");
  struct Case {
    const char* name;
    std::string path;
    long fileSizeLimit;
  };
  // /dev/full refuses each write for lack of space, so nothing gets through; the 1024-byte limit
  // lets the picture begin and then stops it part way.
  const Case cases[] = {
      {"a full device", "/dev/full", -1},
      {"a disk that fills up (a file-size limit of 1 KiB)", shot, 1024},
  };
  for (const Case& c : cases) {
    GameRun run = runGame({"--backend", "surface", "--data-dir", dataDir(), "--screenshot", c.path}, c.fileSizeLimit);
    EXPECT_NE(run.exitCode, 0) << c.name;
    EXPECT_NE(run.exitCode, -1) << c.name << ": ended by a signal";
    // Just the last message is compared, since the size limit can also bring one about the save
    // before it.
    EXPECT_EQ(run.err.substr(run.err.rfind("kestrune:")), "kestrune: cannot write the screenshot '" + c.path + "'\n")
        << c.name << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(shot)) << "no half picture is left";
  // The same path without a limit works, so the failures above came from the device and the limit
  // and not from the command.
  GameRun whole = runGame({"--backend", "surface", "--data-dir", dataDir(), "--screenshot", shot});
  EXPECT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_TRUE(fs::exists(shot));
}

TEST_F(ProgramTest, ALevelTheCheckerRefusesIsRefusedOnTheCommandLine) {
  std::string actors;
  // 300 actors are above the 256 named in the expected message.
  for (int i = 0; i < 300; ++i) actors += "<fox pos=\"0,0\"/>";
  const std::string assets = assetsWith(dir_, "level/01.xml",
                                        "<level><bg matrix=\"2,1\" imgSheet=\"t.plist\"></bg><map><fox>1|1</fox></map>"
                                        "<sprite imgSheet=\"a.plist\">" + actors + "</sprite></level>");
  GameRun run = runGame({"--data-dir", dataDir(), "--assets", assets, "--level", "1"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kestrune: level 1 cannot be played (level/01.xml: more than 256 actors in <sprite>)\n");
  // Level 2 is a link to the game's own file in the same assets folder, which shows that the
  // refusal concerns one level and not the whole set.
  GameRun fine = runGame({"--data-dir", dataDir(), "--assets", assets, "--level", "2"});
  EXPECT_EQ(fine.exitCode, 0) << fine.err;
}

}  // namespace

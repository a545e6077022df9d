/*
 * Checks which paths the file layer accepts, how it looks them up across several search roots and
 * which bytes it reads back. The path rule is tried alone on plain strings, while the fixture
 * builds two real folders in a temporary directory and points the shared FileSystem at them. That
 * object outlives each test, so the fixture puts the earlier roots back at the end.
 */
#include "engine/services/FileSystem.h"

#include <gtest/gtest.h>

#include "engine_services/ServiceTestSupport.h"

namespace {

using engine::FileSystem;

struct SafetyCase {
  std::string path;
  bool safe;
};

TEST(FileSystemTest, OnlyRelativePathsThatStayInsideAreSafe) {
  // "level/.." is refused although it climbs no higher than the root itself. The explicit length
  // 10 keeps the NUL and the ".txt" behind it in the last path; built from the bare literal, the
  // string would end at "a.png", which is a safe path.
  const SafetyCase cases[] = {
      {"level/level1.xml", true},
      {"a.png", true},
      {"./a.png", true},
      {"a..b/..c/d..", true},  // dots inside a name are fine
      {"", false},
      {"/etc/passwd", false},
      {"..", false},
      {"../a.png", false},
      {"level/../../a.png", false},
      {"level/..", false},
      {"level\\..\\a.png", false},
      {std::string("a.png\0.txt", 10), false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileSystem::isSafeRelative(c.path), c.safe) << c.path;
}

class FileSystemRootsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = FileSystem::get().searchRoots();
    dir_.write("first/shared.txt", "from first");
    dir_.write("second/shared.txt", "from second");
    // The length 5 is needed because the literal holds a NUL and would otherwise be cut to "a".
    dir_.write("second/only/here.bin", std::string("a\0b\nc", 5));
    dir_.write("second/empty.txt", "");
    // Sits beside both roots, so "../outside.txt" would reach it from either one.
    dir_.write("outside.txt", "secret");
    FileSystem::get().setSearchRoots({dir_.file("first"), dir_.file("second")});
  }
  void TearDown() override { FileSystem::get().setSearchRoots(saved_); }

  svctest::TempDir dir_;
  std::vector<std::string> saved_;
};

TEST_F(FileSystemRootsTest, ResolvesThroughTheRootsInOrder) {
  FileSystem& fs = FileSystem::get();
  EXPECT_EQ(fs.resolve("shared.txt"), dir_.file("first/shared.txt"));
  EXPECT_EQ(fs.resolve("only/here.bin"), dir_.file("second/only/here.bin"));
  EXPECT_EQ(fs.resolve("absent.txt"), "");
  EXPECT_EQ(fs.resolve("only"), "") << "a folder is not a file";
  EXPECT_TRUE(fs.exists("only/here.bin"));
  EXPECT_FALSE(fs.exists("absent.txt"));
}

TEST_F(FileSystemRootsTest, ReadsWholeFilesAsBytes) {
  // Starts non-empty to show that read replaces the contents and does not append.
  std::string out = "stale";
  ASSERT_TRUE(FileSystem::get().read("only/here.bin", out));
  EXPECT_EQ(out, std::string("a\0b\nc", 5));
  ASSERT_TRUE(FileSystem::get().read("empty.txt", out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(FileSystem::get().read("absent.txt", out));
}

TEST_F(FileSystemRootsTest, RefusesPathsThatLeaveTheRoots) {
  FileSystem& fs = FileSystem::get();
  // The file is really there one level up, and by full path.
  ASSERT_TRUE(svctest::fileExists(dir_.file("outside.txt")));
  // The second path first enters a folder that exists under "second" and then climbs two levels,
  // so a check for a leading ".." alone would let it through.
  for (const std::string& path : {std::string("../outside.txt"), std::string("only/../../outside.txt"),
                                  dir_.file("outside.txt")}) {
    std::string out;
    EXPECT_EQ(fs.resolve(path), "") << path;
    EXPECT_FALSE(fs.exists(path)) << path;
    EXPECT_FALSE(fs.read(path, out)) << path;
    EXPECT_EQ(out, "");
  }
}

TEST_F(FileSystemRootsTest, ReadAbsoluteTakesRegularFilesOnly) {
  std::string out;
  // The static read is not bound to the search roots: the same file was refused by read() above.
  EXPECT_TRUE(FileSystem::readAbsolute(dir_.file("outside.txt"), out));
  EXPECT_EQ(out, "secret");
  EXPECT_FALSE(FileSystem::readAbsolute(dir_.file("second"), out)) << "a folder";
  EXPECT_FALSE(FileSystem::readAbsolute(dir_.file("nothing.txt"), out));
}

}  // namespace

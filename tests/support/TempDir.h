#pragma once
// A scratch folder for one test, and plain file reads that do not go through
// the engine (so a test can check what the engine wrote).
#include <string>

namespace testsupport {

// A fresh folder under the system's temp folder (TMPDIR honoured), removed
// with everything in it when the object goes. path() is "" when it could not
// be made.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "kestrune-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes `bytes` to `name` (folders made as needed).
  void write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// A path for `name` directly in the system's temp folder, for files a test
// leaves behind on purpose (a picture to look at after a failure).
std::string tempFilePath(const std::string& name);

// The whole file, or "" when it cannot be read.
std::string readFile(const std::string& fullPath);
bool fileExists(const std::string& fullPath);

}  // namespace testsupport

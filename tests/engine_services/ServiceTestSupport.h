#pragma once
// Small helpers shared by the service tests: a scratch folder and a wait that
// keeps draining the main-thread queue.
#include <chrono>
#include <functional>
#include <string>

namespace svctest {

// A fresh folder under the system's temp folder, removed with everything in
// it when the object goes.
class TempDir {
 public:
  TempDir();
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

std::string readFile(const std::string& fullPath);
bool fileExists(const std::string& fullPath);

// Drains the main-thread queue until `done` holds, waiting for posts in
// between; false when `limit` ran out. `done` must turn true only by running
// something posted.
bool drainUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace svctest

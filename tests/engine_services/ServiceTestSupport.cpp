#include "engine_services/ServiceTestSupport.h"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/services/MainThreadQueue.h"

namespace svctest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-svc-XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path full = file(name);
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << bytes;
}

std::string readFile(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

bool fileExists(const std::string& fullPath) {
  std::error_code ec;
  return std::filesystem::exists(fullPath, ec);
}

bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  std::mutex m;
  std::condition_variable idle;
  for (;;) {
    engine::MainThreadQueue::get().drain();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The worker thread posts without telling us: look again shortly.
    std::unique_lock<std::mutex> lock(m);
    idle.wait_for(lock, std::chrono::milliseconds(2));
  }
}

}  // namespace svctest

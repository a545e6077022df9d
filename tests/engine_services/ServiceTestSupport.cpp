#include "engine_services/ServiceTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  using namespace std::chrono;
  auto deadline = steady_clock::now() + limit;
  auto& queue = engine::MainThreadQueue::get();
  for (;;) {
    queue.drain();
    if (done()) return true;
    auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    if (left <= milliseconds(0)) return false;
    // Completions arrive as posts: wait for the next one, not for a time.
    queue.waitForPosts(left);
  }
}

}  // namespace svctest

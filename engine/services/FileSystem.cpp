#include "engine/services/FileSystem.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace engine {

FileSystem& FileSystem::get() {
  static FileSystem fs;
  return fs;
}

void FileSystem::setSearchRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }

void FileSystem::addSearchRoot(const std::string& root) { roots_.push_back(root); }

bool FileSystem::isSafeRelative(const std::string& path) {
  if (path.empty() || path[0] == '/') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

static bool isRegularFile(const std::string& full) {
  struct stat st {};
  return ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileSystem::resolve(const std::string& path) const {
  if (!isSafeRelative(path)) return "";
  for (const std::string& root : roots_) {
    std::string full = root.empty() ? path : root + "/" + path;
    if (isRegularFile(full)) return full;
  }
  return "";
}

bool FileSystem::read(const std::string& path, std::string& out) const {
  std::string full = resolve(path);
  if (full.empty()) {
    reportProblem(path, "missing");
    return false;
  }
  if (!readAbsolute(full, out)) {
    reportProblem(path, "cannot be read");
    return false;
  }
  return true;
}

bool FileSystem::readAbsolute(const std::string& fullPath, std::string& out) {
  // A folder opens as a stream too, and then reads as an empty file.
  struct stat st {};
  if (::stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) return false;
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return false;
  out = buf.str();
  return true;
}

}  // namespace engine

#include "engine/services/FileSystem.h"

#include <sys/stat.h>

#include <cstdio>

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
  // A folder opens as a file too, and then reads as an empty one.
  struct stat st {};
  if (::stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) return false;
  std::FILE* file = std::fopen(fullPath.c_str(), "rb");
  if (!file) return false;
  // Straight into the string at the size the file had, then whatever it
  // grew by since (still within the cap): loaders read many small files.
  std::string data(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0), '\0');
  size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), file);
  data.resize(got);
  char more[4096];
  bool tooLarge = false;
  while (got == data.size()) {
    const size_t extra = std::fread(more, 1, sizeof more, file);
    if (extra == 0) break;
    data.append(more, extra);
    got = data.size();
    if (got > kMaxFileBytes) {
      tooLarge = true;
      break;
    }
  }
  const bool failed = std::ferror(file) != 0 || tooLarge;
  std::fclose(file);
  if (failed) return false;
  out = std::move(data);
  return true;
}

}  // namespace engine

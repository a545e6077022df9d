#include "engine/services/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

static bool isRegularFile(const std::string& full, struct stat& st) {
  return ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

static bool isRegularFile(const std::string& full) {
  struct stat st {};
  return isRegularFile(full, st);
}

std::string FileSystem::find(const std::string& path, struct stat& st) const {
  if (!isSafeRelative(path)) return "";
  for (const std::string& root : roots_) {
    std::string full = root.empty() ? path : root + "/" + path;
    if (isRegularFile(full, st)) return full;
  }
  return "";
}

std::string FileSystem::resolve(const std::string& path) const {
  struct stat st {};
  return find(path, st);
}

namespace {

// The file open for reading when it is a regular one; -1 otherwise, with
// errno ENOENT when something else stands there. A fifo never blocks the open.
int openRegular(const std::string& full, struct stat& st) {
  const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  ::close(fd);
  errno = ENOENT;
  return -1;
}

// Fills data[at..] with what the file holds, as far as it goes; `got` says
// how much came. False on a read error.
bool readSome(int fd, std::string& data, size_t at, size_t& got) {
  got = 0;
  while (at + got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + at + got, data.size() - at - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

// Straight into the string at the size the file had, then whatever it grew
// by since (still within the cap): loaders read many small files. Closes fd.
bool readOpened(int fd, const struct stat& st, std::string& out) {
  bool ok = static_cast<unsigned long long>(st.st_size) <= FileSystem::kMaxFileBytes;
  std::string data(ok && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0, '\0');
  size_t got = 0;
  ok = ok && readSome(fd, data, 0, got);
  size_t size = got;
  constexpr size_t kMore = 4096;
  while (ok && size == data.size()) {
    data.resize(size + kMore);
    size_t extra = 0;
    ok = readSome(fd, data, size, extra);
    size += extra;
    if (extra == 0) break;
    if (size > FileSystem::kMaxFileBytes) ok = false;
  }
  ::close(fd);
  if (!ok) return false;
  data.resize(size);
  out = std::move(data);
  return true;
}

}  // namespace

bool FileSystem::read(const std::string& path, std::string& out) const {
  if (isSafeRelative(path)) {
    for (const std::string& root : roots_) {
      const std::string full = root.empty() ? path : root + "/" + path;
      struct stat st {};
      const int fd = openRegular(full, st);
      // A file that is there but will not open cannot be read; anything
      // else sends us on to the next root.
      const bool there = fd >= 0 || (errno != ENOENT && errno != ENOTDIR && isRegularFile(full));
      if (!there) continue;
      if (fd >= 0 && readOpened(fd, st, out)) return true;
      reportProblem(path, "cannot be read");
      return false;
    }
  }
  reportProblem(path, "missing");
  return false;
}

bool FileSystem::stamp(const std::string& path, Stamp& out) const {
  struct stat st {};
  if (find(path, st).empty()) return false;
  out.device = static_cast<unsigned long long>(st.st_dev);
  out.inode = static_cast<unsigned long long>(st.st_ino);
  out.size = static_cast<unsigned long long>(st.st_size);
  out.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  out.changedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return true;
}

bool FileSystem::readAbsolute(const std::string& fullPath, std::string& out) {
  // A folder opens as a file too, and then reads as an empty one.
  struct stat st {};
  const int fd = openRegular(fullPath, st);
  return fd >= 0 && readOpened(fd, st, out);
}

}  // namespace engine

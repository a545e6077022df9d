/*
 * Opens a file in the data folder, checks it and locks it, keeping the descriptor only when all
 * three succeed. The lock lasts as long as that descriptor stays open.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string* why) {
  // Separate opens compete under flock even within one process, so an earlier lock must go first.
  release();
  const std::string path = folder + "/" + kFileName;
  // Never blocks on a fifo put in its place, and locks only a regular file.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return Result::kFailed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (why) *why = "not a regular file";
    return Result::kFailed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::kBusy;
    if (why) *why = std::strerror(error);
    return Result::kFailed;
  }
  fd_ = fd;
  return Result::kLocked;
}

void DataFolderLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing drops the lock
  // Makes a second release, such as the destructor's, do nothing.
  fd_ = -1;
}

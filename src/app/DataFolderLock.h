#pragma once
// One copy of the game per data folder: an exclusive lock on a small file
// in it, held until the process ends (the kernel drops it even after a
// crash), so that two copies never race on the save.
#include <string>

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "kestrune.lock";
  enum class Result { kLocked, kBusy, kFailed };

  DataFolderLock() = default;
  ~DataFolderLock() { release(); }
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // kBusy when another process holds the folder; kFailed (with `why`)
  // when the lock file cannot be made.
  Result acquire(const std::string& folder, std::string* why = nullptr);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

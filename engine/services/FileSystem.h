#pragma once
// Finds the game's data files. Relative paths are looked up under the search
// roots in order; a path that is absolute or climbs out of the roots with
// ".." is refused.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct stat;

namespace engine {

class FileSystem {
 public:
  // What tells one version of a file from another without reading it.
  struct Stamp {
    unsigned long long device = 0, inode = 0, size = 0;
    long long modifiedNs = 0, changedNs = 0;
    bool operator==(const Stamp&) const = default;
  };

  // Larger files are refused unread; our biggest is a few MiB of art.
  static constexpr size_t kMaxFileBytes = 64u << 20;
  using ProblemListener = std::function<void(const std::string& path, const std::string& why)>;

  static FileSystem& get();

  // Told when a game file is missing or cannot be used, so the program can
  // name it; loaders report and then go on without it.
  void onProblem(ProblemListener listener) { listener_ = std::move(listener); }
  void reportProblem(const std::string& path, const std::string& why) const {
    if (listener_) listener_(path, why);
  }

  void setSearchRoots(std::vector<std::string> roots);
  void addSearchRoot(const std::string& root);
  const std::vector<std::string>& searchRoots() const { return roots_; }

  // True for a relative path without ".." segments, backslashes or NULs.
  static bool isSafeRelative(const std::string& path);
  // Full path of an existing file, or "" when absent or refused.
  std::string resolve(const std::string& path) const;
  bool exists(const std::string& path) const { return !resolve(path).empty(); }
  // Whole file; false (and a problem reported) when absent, refused or
  // unreadable.
  bool read(const std::string& path, std::string& out) const;
  // The stamp of the file `read` would read; false when there is none.
  bool stamp(const std::string& path, Stamp& out) const;
  // Reads a full path on disk (the user's data folder, a temp file).
  static bool readAbsolute(const std::string& fullPath, std::string& out);

 private:
  // The first root's full path of a regular file `path`, its status in `st`;
  // "" when none has one.
  std::string find(const std::string& path, struct stat& st) const;

  std::vector<std::string> roots_;
  ProblemListener listener_;
};

}  // namespace engine

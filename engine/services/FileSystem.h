#pragma once
// Finds the game's data files. Relative paths are looked up under the search
// roots in order; a path that is absolute or climbs out of the roots with
// ".." is refused.
#include <string>
#include <vector>

namespace engine {

class FileSystem {
 public:
  static FileSystem& get();

  void setSearchRoots(std::vector<std::string> roots);
  void addSearchRoot(const std::string& root);
  const std::vector<std::string>& searchRoots() const { return roots_; }

  // True for a relative path without ".." segments, backslashes or NULs.
  static bool isSafeRelative(const std::string& path);
  // Full path of an existing file, or "" when absent or refused.
  std::string resolve(const std::string& path) const;
  bool exists(const std::string& path) const { return !resolve(path).empty(); }
  // Whole file; false when absent, refused or unreadable.
  bool read(const std::string& path, std::string& out) const;
  // Reads a full path on disk (the user's data folder, a temp file).
  static bool readAbsolute(const std::string& fullPath, std::string& out);

 private:
  std::vector<std::string> roots_;
};

}  // namespace engine

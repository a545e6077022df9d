/*
 * Makes and removes scratch folders and reads or writes whole files with the system and standard
 * libraries alone. A failed mkdtemp leaves path_ empty, and the destructor then removes nothing.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = tempFilePath(prefix + "-XXXXXX");
  // mkdtemp replaces the six X's in place, so pattern holds the real folder name only once the
  // call has succeeded.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path full = file(name);
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << bytes;
}

std::string tempFilePath(const std::string& name) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  return (base / name).string();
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

}  // namespace testsupport

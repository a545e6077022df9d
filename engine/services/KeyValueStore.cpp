#include "engine/services/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

// The application names the format; the first line is "<name> 1".
std::string& formatName() {
  static std::string name = "store";
  return name;
}

std::string headerLine() { return formatName() + " 1\n"; }
const std::string kSumTag = "sum ";
constexpr size_t kSumDigits = 16;
constexpr int kMaxAsideNames = 1000;

uint64_t fnv1a(const char* data, size_t length) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < length; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

std::string hex16(uint64_t v) {
  char buf[kSumDigits + 1];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

void appendField(std::string& out, char tag, const std::string& bytes) {
  out += tag;
  out += ' ';
  out += std::to_string(bytes.size());
  out += '\n';
  out += bytes;
  out += '\n';
}

// Reads "<tag> <length>\n<bytes>\n" at pos; false on any deviation.
bool readField(const std::string& in, size_t& pos, char tag, std::string& out) {
  if (pos + 2 > in.size() || in[pos] != tag || in[pos + 1] != ' ') return false;
  size_t p = pos + 2;
  size_t length = 0;
  size_t digits = 0;
  while (p < in.size() && in[p] >= '0' && in[p] <= '9' && digits < 12) {
    length = length * 10 + static_cast<size_t>(in[p] - '0');
    ++p;
    ++digits;
  }
  if (digits == 0 || p >= in.size() || in[p] != '\n') return false;
  ++p;
  if (length >= in.size() - p || in[p + length] != '\n') return false;
  out.assign(in, p, length);
  pos = p + length + 1;
  return true;
}

bool readSum(const std::string& in, size_t pos) {
  if (in.size() != pos + kSumTag.size() + kSumDigits + 1 || in.back() != '\n') return false;
  return in.compare(pos + kSumTag.size(), kSumDigits, hex16(fnv1a(in.data(), pos))) == 0;
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The whole file; false when it cannot be read as a regular file.
bool readRegularFile(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  out.clear();
  char buf[16384];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

bool pathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// Makes a rename into the folder durable.
void syncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Temporary files a crash left behind before their rename.
void removeStaleTempFiles(const std::string& path) {
  std::filesystem::path store(path);
  std::string prefix = store.filename().string() + ".tmp-";
  std::error_code ec;
  std::filesystem::path folder = store.parent_path().empty() ? "." : store.parent_path();
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) ::unlink(it->path().c_str());
  }
}

}  // namespace

KeyValueStore& KeyValueStore::get() {
  static KeyValueStore store;
  return store;
}

void KeyValueStore::setFormatName(const std::string& name) { formatName() = name; }

std::string KeyValueStore::encode(const std::map<std::string, std::string>& values) {
  std::string out = headerLine();
  for (const auto& [key, value] : values) {
    appendField(out, 'k', key);
    appendField(out, 'v', value);
  }
  std::string sum = hex16(fnv1a(out.data(), out.size()));
  out += kSumTag + sum + '\n';
  return out;
}

bool KeyValueStore::decode(const std::string& bytes, std::map<std::string, std::string>& values) {
  const std::string header = headerLine();
  if (bytes.compare(0, header.size(), header) != 0) return false;
  std::map<std::string, std::string> read;
  size_t pos = header.size();
  while (bytes.compare(pos, kSumTag.size(), kSumTag) != 0) {
    std::string key, value;
    if (!readField(bytes, pos, 'k', key) || !readField(bytes, pos, 'v', value)) return false;
    if (!read.emplace(std::move(key), std::move(value)).second) return false;
  }
  if (!readSum(bytes, pos)) return false;
  values.swap(read);
  return true;
}

bool KeyValueStore::open(const std::string& filePath) {
  path_ = filePath;
  values_.clear();
  damagedInPlace_ = false;
  if (path_.empty()) return false;
  removeStaleTempFiles(path_);
  if (!pathExists(path_)) return true;
  std::string bytes;
  if (readRegularFile(path_, bytes) && decode(bytes, values_)) return true;
  values_.clear();
  damagedInPlace_ = !moveDamagedAside();
  return false;
}

bool KeyValueStore::moveDamagedAside() {
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    std::string aside = path_ + ".corrupt-" + std::to_string(n);
    if (pathExists(aside)) continue;
    return ::rename(path_.c_str(), aside.c_str()) == 0;
  }
  return false;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
}

bool KeyValueStore::has(const std::string& key) const { return values_.count(key) != 0; }

void KeyValueStore::erase(const std::string& key) { values_.erase(key); }

void KeyValueStore::clear() { values_.clear(); }

bool KeyValueStore::flush() {
  if (path_.empty()) return false;
  if (damagedInPlace_) {
    if (!moveDamagedAside()) return false;  // never write over a save we could not read
    damagedInPlace_ = false;
  }
  std::string temp = writeTempFile();
  return !temp.empty() && replaceWith(temp);
}

std::string KeyValueStore::writeTempFile() const {
  if (path_.empty()) return "";
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string temp = path_ + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return "";
  bool ok = writeAll(fd, encode(values_)) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    return "";
  }
  return temp;
}

bool KeyValueStore::replaceWith(const std::string& tempPath) {
  if (path_.empty() || ::rename(tempPath.c_str(), path_.c_str()) != 0) {
    ::unlink(tempPath.c_str());
    return false;
  }
  syncFolderOf(path_);
  return true;
}

}  // namespace engine

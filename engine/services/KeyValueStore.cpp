/*
 * Keeps a map of strings in memory and carries it to and from a single checksummed file. open()
 * clears stale temporaries, then readFile() sorts the file into fine, damaged or unreadable, and
 * decode() parses what is fine; setString() and erase() touch only the map until flush() encodes
 * all of it. flush() goes through writeTempFile() and replaceWith(), and is steered by two flags
 * left by open() or keepAside(): unreadable_ blocks writing altogether, while damagedInPlace_
 * makes it retry moveDamagedAside() first. Methods leave the cause of a failed system call in
 * errno for their caller to turn into problem_.
 */
#include "engine/services/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// The application names the format; the first line is "<name> 1".
std::string& formatName() {
  // A function-local static, so it is constructed on first use even if that happens during static
  // initialization.
  static std::string name = "store";
  return name;
}

// Built on every call, so a name set by setFormatName() counts for later reads and writes alike.
std::string headerLine() { return formatName() + " 1\n"; }
const std::string kSumTag = "sum ";
constexpr size_t kSumDigits = 16;
constexpr int kMaxAsideNames = 1000;

uint64_t fnv1a(const char* data, size_t length) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < length; ++i) {
    // The cast keeps bytes of 0x80 and above from sign-extending into the upper bits of the hash.
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

std::string hex16(uint64_t v) {
  // One byte more than the digits, for the terminating zero; %016llx pads with zeros, so the text
  // always has the 16 digits readSum() expects.
  char buf[kSumDigits + 1];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The length goes ahead of the bytes, so keys and values may hold newlines or zero bytes without
// escaping: tag 'v' with "hi" gives "v 2\nhi\n".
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
  // At most 12 digits are taken, which bounds the number; a thirteenth digit then fails the
  // newline test below.
  while (p < in.size() && in[p] >= '0' && in[p] <= '9' && digits < 12) {
    length = length * 10 + static_cast<size_t>(in[p] - '0');
    ++p;
    ++digits;
  }
  if (digits == 0 || p >= in.size() || in[p] != '\n') return false;
  ++p;
  // Compared with the bytes remaining rather than by adding to p, so a huge length cannot wrap
  // around. Equality fails too, because the closing newline needs one byte more.
  if (length >= in.size() - p || in[p + length] != '\n') return false;
  out.assign(in, p, length);
  pos = p + length + 1;
  return true;
}

// The sum line must end the input exactly, so bytes appended after it are rejected; the hash
// covers everything before pos.
bool readSum(const std::string& in, size_t pos) {
  if (in.size() != pos + kSumTag.size() + kSumDigits + 1 || in.back() != '\n') return false;
  return in.compare(pos + kSumTag.size(), kSumDigits, hex16(fnv1a(in.data(), pos))) == 0;
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal may interrupt the call before anything is written; a short write simply continues
    // from `done`.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string describe(int error) {
  std::string text = std::strerror(error);
  // strerror() starts with a capital, whereas reasons are worded in lower case: "Permission
  // denied" becomes "permission denied".
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// Reads up to `want` bytes (fewer only at the end of the file).
bool readUpTo(int fd, size_t want, std::string& out) {
  char buf[16384];
  while (want > 0) {
    // Output is appended, so a second call on the same descriptor carries on where the first
    // stopped, as readFile() does after the header.
    ssize_t n = ::read(fd, buf, std::min(want, sizeof buf));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    want -= static_cast<size_t>(n);
  }
  return true;
}

bool isAbsent(int error) { return error == ENOENT || error == ENOTDIR; }

bool pathExists(const std::string& path) {
  struct stat st {};
  // lstat() also finds a dangling symbolic link, and an error other than absence counts as
  // existing. moveDamagedAside() therefore skips a name it cannot judge instead of renaming over
  // it.
  return ::lstat(path.c_str(), &st) == 0 || !isAbsent(errno);
}

// Makes a rename into the folder durable.
void syncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the rename has already happened, so failing to sync does not fail the caller.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Temporary files are named "<store>.tmp-<pid>-XXXXXX", so that two
// processes never pick the same name and a leftover names its writer.
std::string tempPrefix(const std::string& storeName) { return storeName + ".tmp-"; }

// True when the writer of this temporary is gone (or is us): a live
// writer may be about to rename it.
bool isStaleTemp(const std::string& suffix) {
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(suffix.c_str(), &end, 10);
  // A suffix such as "4711-AbC123" yields pid 4711 with `end` on the dash. One that does not parse
  // this way has no writer to wait for and counts as stale.
  if (end == suffix.c_str() || *end != '-' || errno != 0 || pid <= 0) return true;
  if (pid == static_cast<long>(::getpid())) return true;
  // Signal 0 only probes for the process. Just ESRCH proves it gone; EPERM means it runs under
  // another user.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Temporary files a crash left behind before their rename.
void removeStaleTempFiles(const std::string& path) {
  std::filesystem::path store(path);
  const std::string prefix = tempPrefix(store.filename().string());
  std::error_code ec;
  std::filesystem::path folder = store.parent_path().empty() ? "." : store.parent_path();
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0 && isStaleTemp(name.substr(prefix.size())))
      ::unlink(it->path().c_str());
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
  // The map iterates in key order, so equal contents give identical bytes.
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
  // Filled separately and swapped in at the end, so `values` is unchanged when decoding fails.
  std::map<std::string, std::string> read;
  size_t pos = header.size();
  // Fields start with 'k', so the sum tag cannot be mistaken for one. At the end of the input the
  // comparison fails as well, and readField() then reports the truncation.
  while (bytes.compare(pos, kSumTag.size(), kSumTag) != 0) {
    std::string key, value;
    if (!readField(bytes, pos, 'k', key) || !readField(bytes, pos, 'v', value)) return false;
    // encode() writes each key once, so a repeated key means a damaged file.
    if (!read.emplace(std::move(key), std::move(value)).second) return false;
  }
  if (!readSum(bytes, pos)) return false;
  values.swap(read);
  return true;
}

bool KeyValueStore::open(const std::string& filePath) {
  path_ = filePath;
  values_.clear();
  damagedInPlace_ = unreadable_ = writeFailing_ = false;
  problem_.clear();
  damage_.clear();
  if (path_.empty()) return false;
  removeStaleTempFiles(path_);
  std::string bytes;
  switch (readFile(bytes)) {
    case ReadResult::kOk:
      // Empty bytes with kOk mean an absent file only; an existing file of zero length fails the
      // header check and comes back as kDamaged.
      if (bytes.empty()) return true;  // no file yet: the first run
      if (decode(bytes, values_)) return true;
      values_.clear();
      moveDamagedAside("not a save of this game, or damaged");
      return false;
    case ReadResult::kDamaged:
      moveDamagedAside(problem_);
      return false;
    case ReadResult::kUnreadable:
      unreadable_ = true;
      notify(StoreNotice::Kind::kUnreadable, problem_);
      return false;
  }
  return false;
}

KeyValueStore::ReadResult KeyValueStore::readFile(std::string& bytes) {
  bytes.clear();
  // Non-blocking, so that a pipe planted in place of the save cannot hang us.
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (isAbsent(errno)) return ReadResult::kOk;
    problem_ = describe(errno);
    return ReadResult::kUnreadable;
  }
  struct stat st {};
  ReadResult result = ReadResult::kOk;
  if (injectedReadError_ != 0) {
    problem_ = describe(injectedReadError_);
    // Used up here, so only one read fails.
    injectedReadError_ = 0;
    result = ReadResult::kUnreadable;
  } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem_ = "not a regular file";
    result = ReadResult::kUnreadable;
  } else if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
    problem_ = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    result = ReadResult::kDamaged;
  } else if (!readUpTo(fd, headerLine().size(), bytes)) {
    problem_ = describe(errno);
    result = ReadResult::kUnreadable;
  } else if (bytes != headerLine()) {
    problem_ = "not a save of this game, or damaged";
    result = ReadResult::kDamaged;
  } else if (!readUpTo(fd, kMaxFileBytes + 1 - bytes.size(), bytes)) {
    problem_ = describe(errno);
    result = ReadResult::kUnreadable;
  } else if (bytes.size() > kMaxFileBytes) {
    // The file passed the fstat() check but grew since; the read asks for one byte beyond the
    // limit so that this shows.
    problem_ = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    result = ReadResult::kDamaged;
  }
  ::close(fd);
  if (result != ReadResult::kOk) bytes.clear();
  return result;
}

bool KeyValueStore::keepAside(const std::string& reason, const std::string& kept) {
  if (path_.empty() || unreadable_ || !pathExists(path_)) return false;
  problem_ = reason;
  return moveDamagedAside(reason, true, kept);
}

bool KeyValueStore::moveDamagedAside(const std::string& reason, bool tellFailure, const std::string& kept) {
  // Set before trying and cleared only after the rename, so if the move fails flush() tries it
  // again with the reason kept in damage_.
  damagedInPlace_ = true;
  damage_ = reason;
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    std::string aside = path_ + ".corrupt-" + std::to_string(n);
    // rename() would replace an existing file, so taken names are skipped: with -1 and -2 present,
    // the save becomes ".corrupt-3".
    if (pathExists(aside)) continue;
    if (::rename(path_.c_str(), aside.c_str()) != 0) break;
    syncFolderOf(path_);
    damagedInPlace_ = false;
    notify(StoreNotice::Kind::kMovedAside, reason, aside, kept);
    return true;
  }
  if (tellFailure) notify(StoreNotice::Kind::kNotMovedAside, reason);
  return false;
}

void KeyValueStore::notify(StoreNotice::Kind kind, const std::string& reason,
                           const std::string& aside, const std::string& kept) {
  // Runs synchronously inside open(), keepAside() or flush(), after the flags for the event have
  // been updated.
  if (listener_) listener_(StoreNotice{kind, reason, aside, kept});
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  // The fallback stands for a missing key only; a stored empty string is returned as it is.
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
  bool ok = !unreadable_;  // never write over a save we could not read
  // A retry of the move; its failure is told below, once, as a write failure.
  if (ok && damagedInPlace_) ok = moveDamagedAside(damage_, false);
  if (!ok) {
    problem_ = unreadable_ ? "the existing save could not be read"
                           : "the damaged save could not be moved aside";
  } else {
    // Cleared so that an old errno is not reported as the cause; if it is still 0 after a failure,
    // the generic text is used.
    errno = 0;
    std::string temp = writeTempFile();
    ok = !temp.empty() && replaceWith(temp);
    if (!ok) problem_ = errno != 0 ? describe(errno) : "write failed";
  }
  if (ok) {
    writeFailing_ = false;
    problem_.clear();
  } else if (!writeFailing_) {
    // Only the first of several failures in a row is told; a successful flush() or a new open()
    // rearms the notice.
    writeFailing_ = true;
    notify(StoreNotice::Kind::kWriteFailed, problem_);
  }
  return ok;
}

std::string KeyValueStore::writeTempFile() const {
  if (path_.empty()) return "";
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  // The error is ignored because mkstemp() fails in turn if the folder is missing.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string temp = path_ + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return "";
  // Synced before the rename, or a crash could leave the new name pointing at incomplete data.
  bool ok = writeAll(fd, encode(values_)) && ::fsync(fd) == 0;
  // Saved because close() and unlink() may change errno; 0 becomes EIO below, so the caller always
  // finds a reason.
  const int writeError = errno;
  // close() stands first so that it runs even when writing failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    errno = writeError != 0 ? writeError : EIO;
    return "";
  }
  return temp;
}

bool KeyValueStore::replaceWith(const std::string& tempPath) {
  if (path_.empty() || ::rename(tempPath.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    ::unlink(tempPath.c_str());
    errno = error;
    return false;
  }
  syncFolderOf(path_);
  return true;
}

}  // namespace engine

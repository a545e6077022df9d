/*
 * Gives a desktop build its device id, machine name, user agent, random UUIDs and a way to open
 * web and mail addresses. One process-wide state holds the data folder, the cached id, the opener
 * command and the child processes not yet reaped; it has no lock, so calls belong on one thread.
 * The id is read from the data folder, or made and written there, then served from the cache while
 * the folder stays the same. An address is checked, finished children are swept up, and the opener
 * is spawned directly; mail is first turned into a mailto address and takes the same path.
 */
#include "device/DesktopOs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"

extern char** environ;

namespace os {

namespace {

#ifndef KESTRUNE_VERSION
// Must stay a string literal: userAgent() joins it to its neighbours at compile time.
#define KESTRUNE_VERSION "1.0"
#endif

constexpr const char* kDefaultOpener = "xdg-open";
// Groups of 8, 4, 4, 4 and 12 hex digits plus four hyphens: 32 + 4 = 36.
constexpr size_t kUuidLength = 36;

struct DesktopState {
  std::string folder;
  bool idCached = false;
  std::string idFolder;  // the folder the cached id belongs to
  std::string id;
  // Empty means kDefaultOpener; openUrl() fills it in for each call.
  std::vector<std::string> opener;
  std::vector<pid_t> openers;  // started and not yet reaped
};

DesktopState& state() {
  static DesktopState s;
  return s;
}

// Accepts lower-case hex only, the form createGUID() prints. The version and variant digits are
// not checked.
bool isUuid(const std::string& text) {
  if (text.size() != kUuidLength) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Only a regular file is read, and its open never blocks: a fifo or a
// device standing in its place reads as no id.
std::string readId(const std::string& path) {
  std::string text;
  // The one extra byte leaves room for the newline writeId() adds. A file ending in CR and LF has
  // 38 bytes and is refused.
  if (!engine::FileSystem::readAbsolute(path, text) || text.size() > kUuidLength + 1) return {};
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return isUuid(text) ? text : std::string();
}

// Temporary file, synced, renamed over: a crash never leaves half an id.
bool writeId(const std::string& path, const std::string& id) {
  const std::string temp = path + ".tmp";
  // Whatever stands at the temporary name (a fifo would block the open) is
  // ours to replace; the new file is made afresh.
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string line = id + "\n";
  // A short write counts as a failure. The sync comes before the rename, so the final name is not
  // given to data still waiting to reach the disk.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  // The temporary file sits in the same folder, so the rename replaces the target in one step. On
  // failure an older id file stays as it was.
  if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Works byte by byte, so a space becomes "%20" and the UTF-8 bytes C3 A9 become "%C3%A9". Encoding
// '&' and '?' keeps a text from starting a new mailto field; keepAt spares the '@' of the
// recipient.
std::string percentEncode(const std::string& text, bool keepAt) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Plain char may be signed: without the cast, byte C3 would be negative and index in front of
    // kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c) || (keepAt && c == '@')) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void reapFinishedOpeners() {
  auto& pids = state().openers;
  for (size_t i = 0; i < pids.size();) {
    int status = 0;
    // Zero means still running. A reaped pid and an error, such as a child already waited for,
    // both drop the entry; the next one then slides into slot i, so i stays put.
    if (::waitpid(pids[i], &status, WNOHANG) == 0) {
      ++i;
    } else {
      pids.erase(pids.begin() + static_cast<long>(i));
    }
  }
}

// Starts argv[0] (looked up on PATH) with no shell in between, its standard
// streams on /dev/null and the default signal dispositions.
bool spawnDetached(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  // The pointers lead into the strings of command, which must stay unchanged until the spawn
  // returns.
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // Ignored signals and the blocked mask pass on to a started program, so both are reset here. The
  // attributes count only with the matching flags set below.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  // The error comes back as the return value, not in errno. Zero says the program was started, not
  // that it managed to open the address.
  if (rc != 0) return false;
  state().openers.push_back(pid);
  return true;
}

}  // namespace

void DesktopOs::setDataFolder(const std::string& folder) {
  state().folder = folder;
  state().idCached = false;
}

// The folder that was set wins, then the save file's parent: "/data/save.db" gives "/data". The
// result is "" when there is no save path or it is a bare file name.
std::string DesktopOs::dataFolder() {
  if (!state().folder.empty()) return state().folder;
  const std::string& store = engine::KeyValueStore::get().filePath();
  if (store.empty()) return {};
  return std::filesystem::path(store).parent_path().string();
}

std::string DesktopOs::deviceUniqueId() {
  DesktopState& s = state();
  const std::string folder = dataFolder();
  // The folder is compared as well because the save file's path can change without a call to
  // setDataFolder().
  if (s.idCached && s.idFolder == folder) return s.id;
  const std::string path = folder.empty() ? std::string() : folder + "/" + kDeviceIdFile;
  std::string id = path.empty() ? std::string() : readId(path);
  // A missing, unreadable or malformed file all read as empty, so each leads to a new id that is
  // written over it.
  if (id.empty()) {
    id = createGUID();
    // Without a folder to keep it in, the id is at least the same for this run.
    if (!path.empty() && !id.empty()) writeId(path, id);
  }
  // A failed createGUID() is not cached, so the next call tries again.
  s.idCached = !id.empty();
  s.idFolder = folder;
  s.id = id;
  return id;
}

std::string DesktopOs::deviceName() {
  // gethostname() need not terminate a name it cuts short; the zeroed buffer and the byte held
  // back do.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string DesktopOs::userAgent() {
  struct utsname host {};
  std::string system = "Linux";
  std::string machine;
  if (::uname(&host) == 0) {
    system = host.sysname;
    machine = host.machine;
  }
  // Gives "X11; Linux x86_64" on such a machine, or just "X11; Linux" when uname() fails.
  std::string platform = "X11; " + system + (machine.empty() ? "" : " " + machine);
  return "Kestrune/" KESTRUNE_VERSION " (" + platform + ")";
}

std::string DesktopOs::createGUID() {
  // random_device reads the kernel's entropy, so two processes started in
  // the same instant still get different ids.
  uint8_t bytes[16];
  try {
    std::random_device entropy;
    for (int i = 0; i < 16; i += 4) {
      const uint32_t word = entropy();
      for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
  } catch (...) {
    return {};  // no entropy source
  }
  // Keeps the low four bits and sets the high ones to 4: AB becomes 4B.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  char text[kUuidLength + 1];
  std::snprintf(text, sizeof text,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

bool DesktopOs::isOpenableUrl(const std::string& url) {
  // The address is passed as an argument, so the opener would take a leading dash for an option.
  if (url.empty() || url.size() > kMaxUrlLength || url[0] == '-') return false;
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) return false;
  }
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  const std::string scheme = lower(url.substr(0, colon));
  const std::string rest = url.substr(colon + 1);
  if (scheme == "mailto") return true;
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.compare(0, 2, "//") == 0;
  return false;
}

std::string DesktopOs::mailtoUrl(const std::string& to, const std::string& subject,
                                 const std::string& body) {
  std::string url = "mailto:" + percentEncode(to, true);
  // The first field present takes '?' and a second one '&': a body alone gives "?body=ok", after a
  // subject "&body=ok".
  char sep = '?';
  if (!subject.empty()) {
    url += sep + std::string("subject=") + percentEncode(subject, false);
    sep = '&';
  }
  if (!body.empty()) url += sep + std::string("body=") + percentEncode(body, false);
  return url;
}

bool DesktopOs::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) return false;
  reapFinishedOpeners();
  std::vector<std::string> command = state().opener;
  if (command.empty()) command.push_back(kDefaultOpener);
  command.push_back(url);
  return spawnDetached(command);
}

// The length limit applies to the encoded text, where a space or newline takes three bytes: a body
// of 2730 newlines already passes 8192 and is refused.
bool DesktopOs::sendEmail(const char* to, const char* subject, const char* body,
                          const char* /*extra*/) {
  return openUrl(mailtoUrl(to ? to : "", subject ? subject : "", body ? body : ""));
}

void DesktopOs::setOpener(std::vector<std::string> command) { state().opener = std::move(command); }

void DesktopOs::waitOpeners() {
  for (pid_t pid : state().openers) {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; another error ends the wait for
    // this pid.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  state().openers.clear();
}

}  // namespace os

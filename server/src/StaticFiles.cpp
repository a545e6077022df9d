/*
 * Answers requests with files from one folder. open() resolves the folder once into root_, and
 * until it succeeds serve() turns every request down. serve() first filters the path as text, then
 * resolves symbolic links and compares the result with the root, and only then opens the file.
 * Type and caching come from the requested name's extension, the ETag from the opened file, and an
 * open descriptor passes to the reply when the content is to be sent.
 */
#include "StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kserver {
namespace {

struct MimeType {
  const char* extension;
  const char* type;
  bool revalidate;  // changes with each build: the browser asks again
};

// Extensions are in lower case because findType() lowers the name's extension before comparing.
constexpr MimeType kMimeTypes[] = {
    {"html", "text/html; charset=utf-8", true},
    {"htm", "text/html; charset=utf-8", true},
    {"js", "text/javascript; charset=utf-8", true},
    {"mjs", "text/javascript; charset=utf-8", true},
    {"wasm", "application/wasm", true},
    {"data", "application/octet-stream", true},
    {"json", "application/json; charset=utf-8", true},
    {"webmanifest", "application/manifest+json", true},
    {"css", "text/css; charset=utf-8", true},
    {"txt", "text/plain; charset=utf-8", true},
    {"xml", "application/xml", true},
    {"png", "image/png", false},
    {"jpg", "image/jpeg", false},
    {"jpeg", "image/jpeg", false},
    {"gif", "image/gif", false},
    {"webp", "image/webp", false},
    {"svg", "image/svg+xml", false},
    {"ico", "image/x-icon", false},
    {"ttf", "font/ttf", false},
    {"otf", "font/otf", false},
    {"woff", "font/woff", false},
    {"woff2", "font/woff2", false},
    {"ogg", "audio/ogg", false},
    {"wav", "audio/wav", false},
    {"mp3", "audio/mpeg", false},
};
constexpr const char* kDefaultType = "application/octet-stream";
// With "no-cache" a browser may keep its copy but must ask before using it, which the ETag can
// answer with a 304. The other value lets it go 86400 seconds, one day, without asking.
constexpr const char* kRevalidate = "no-cache";
constexpr const char* kKeepADay = "public, max-age=86400";

const MimeType* findType(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension, while
  // "img/LOGO.PNG" gives "png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const MimeType& type : kMimeTypes) {
    if (extension == type.extension) return &type;
  }
  return nullptr;
}

// The path's segments joined again, or false for one that could step out
// or name a hidden file.
bool safeRelative(const std::string& path, std::string& relative) {
  if (path.empty() || path[0] != '/') return false;
  relative.clear();
  size_t start = 1;
  // A path ending in '/' yields one last empty segment, which is skipped like those from doubled
  // slashes: "/a//b/" becomes "a/b/index.html".
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    if (!segment.empty()) {
      // The leading dot covers "." and ".." as well as hidden files.
      if (segment[0] == '.' || segment.find('\\') != std::string::npos ||
          segment.find('\0') != std::string::npos) {
        return false;
      }
      if (!relative.empty()) relative += '/';
      relative += segment;
    }
    start = end + 1;
  }
  if (path.back() == '/') relative += relative.empty() ? "index.html" : "/index.html";
  return true;
}

// Both paths must already be resolved. The '/' after the prefix matters: with root "/srv/web",
// "/srv/web/a.js" is inside but "/srv/web2/a.js" is not.
bool isInside(const std::string& resolved, const std::string& root) {
  return resolved.size() > root.size() && resolved.compare(0, root.size(), root) == 0 &&
         resolved[root.size()] == '/';
}

// Modification time in nanoseconds and size, both in hex, with the quotes as part of the tag. One
// second past the epoch and 16 bytes give "3b9aca00-10".
std::string etagOf(const struct stat& info) {
  char text[64];
  std::snprintf(text, sizeof text, "\"%llx-%llx\"",
                static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ull +
                    static_cast<unsigned long long>(info.st_mtim.tv_nsec),
                static_cast<unsigned long long>(info.st_size));
  return text;
}

}  // namespace

const char* StaticFiles::mimeType(const std::string& name) {
  const MimeType* type = findType(name);
  return type ? type->type : kDefaultType;
}

bool StaticFiles::open(const std::string& folder, std::string& error) {
  char resolved[PATH_MAX];
  struct stat info {};
  if (!realpath(folder.c_str(), resolved) || stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = "--static: " + folder + " is not a folder";
    return false;
  }
  // isInside() could not work with this root either, as it expects a separator right after the
  // root's text.
  if (std::strcmp(resolved, "/") == 0) {
    error = "--static: refusing to serve the whole file system";
    return false;
  }
  // Assigned only after every check, so a failed open() leaves root_ as it was.
  root_ = resolved;
  return true;
}

bool StaticFiles::serve(const HttpRequest& request, Reply& reply) const {
  std::string relative;
  if (!enabled() || request.nulInPath || !safeRelative(request.path, relative)) return false;
  char resolved[PATH_MAX];
  std::string candidate = root_ + "/" + relative;
  // realpath also fails for a name that does not exist, so missing files end here.
  if (!realpath(candidate.c_str(), resolved) || !isInside(resolved, root_)) return false;
  // Links are already resolved, so O_NOFOLLOW only matters if the last component has become a link
  // since.
  int fd = ::open(resolved, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info {};
  // Asking the descriptor, not the path, makes type, size and ETag describe the very file that is
  // sent.
  if (fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
    close(fd);
    return false;
  }
  // Reached when the path lacked the final slash. Redirecting "/play" to "/play/" lets relative
  // links in its index.html resolve inside the folder.
  if (S_ISDIR(info.st_mode)) {
    close(fd);
    reply.status = 301;
    reply.headers.emplace_back("Location", request.path + "/");
    return true;
  }
  const MimeType* type = findType(relative);
  reply.contentType = type ? type->type : kDefaultType;
  reply.cacheControl = !type || type->revalidate ? kRevalidate : kKeepADay;
  std::string etag = etagOf(info);
  reply.headers.emplace_back("ETag", etag);
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  // Only an exact match of the single tag counts; a list of tags gets the whole file.
  if (request.ifNoneMatch == etag) {
    close(fd);
    reply.status = Reply::kNotModified;
    return true;
  }
  reply.status = Reply::kOk;
  // From here the reply owns the descriptor; the other ways out after opening close it themselves.
  reply.fileFd = fd;
  reply.fileSize = static_cast<uint64_t>(info.st_size);
  return true;
}

}  // namespace kserver

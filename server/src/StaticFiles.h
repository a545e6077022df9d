#pragma once
// The files of one folder served under "/" (index.html for a folder), for
// the browser build. A request never leaves the folder: no "..", no
// dotfiles, and a symbolic link is followed only when it ends inside.
#include <string>

#include "Reply.h"

namespace kserver {

class StaticFiles {
 public:
  // False with `error` set when `folder` is not a readable folder.
  bool open(const std::string& folder, std::string& error);
  bool enabled() const { return !root_.empty(); }

  // False when the path names no file of the folder (the caller answers
  // 404); otherwise `reply` is the file, a 304 or a redirect to the folder.
  bool serve(const HttpRequest& request, Reply& reply) const;

  static const char* mimeType(const std::string& name);

 private:
  std::string root_;  // resolved, no trailing '/'
};

}  // namespace kserver

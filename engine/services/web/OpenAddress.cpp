// The browser starts no programs. The one the game starts is the desktop's
// address opener, with the address last: the page opens that address in a
// new tab instead, and the "process" is over at once.
#include <emscripten.h>
#include <spawn.h>

namespace {

EM_JS(int, openInNewTab, (const char* address), {
  var opened = window.open(UTF8ToString(address), '_blank', 'noopener');
  return opened === null ? 1 : 0;
});

}  // namespace

extern "C" int posix_spawnp(pid_t* pid, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const argv[], char* const[]) {
  if (!argv || !argv[0]) return 22;  // EINVAL
  int last = 0;
  while (argv[last + 1]) ++last;
  if (last == 0) return 22;
  if (pid) *pid = 0;
  openInNewTab(argv[last]);
  return 0;
}
